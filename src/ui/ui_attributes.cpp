/*
 * Reads one attribute into one field, with an overload for each field type the attribute tables
 * allow. The field's present value is passed as the default, so an absent attribute changes
 * nothing.
 */
#include "ui/ui_attributes.h"

#include "core/display.h"

void ReadUIValue(const TiXmlElement* element, const char* name, TUIAxis, std::string& value) {
    value = XmlAttrString(element, name, value);
}

void ReadUIValue(const TiXmlElement* element, const char* name, TUIAxis, bool& value) {
    value = XmlAttrBool(element, name, value);
}

void ReadUIValue(const TiXmlElement* element, const char* name, TUIAxis axis, int32_t& value) {
    switch (axis) {
        case TUIAxis::kHorizontal:
            // Against a base width of 1366, 0.5 becomes 683.
            value = XmlAttrIntOrFraction(element, name, GetBaseWidth(), value);
            break;
        case TUIAxis::kVertical:
            value = XmlAttrIntOrFraction(element, name, GetBaseHeight(), value);
            break;
        // A factor axis also lands here, as it matters only to floats.
        default:
            value = XmlAttrInt(element, name, value);
            break;
    }
}

void ReadUIValue(const TiXmlElement* element, const char* name, TUIAxis axis, float& value) {
    // The axis only selects the permitted range; a float is never scaled by the screen size.
    value = XmlAttrFloat(element, name, value, axis == TUIAxis::kFactor ? kXmlFactors : kXmlCoordinates);
}

void ReadUIValue(const TiXmlElement* element, const char* name, TUIAxis, TColor4f& value) {
    value = XmlAttrColor(element, name, value);
}

void ReadUIValue(const TiXmlElement* element, const char* name, TUIAxis, TUIRect& value) {
    ReadUIRect(element, name, value);
}

bool ReadUIRect(const TiXmlElement* element, const char* name, TUIRect& rect) {
    // Starting from the present values keeps the numbers that are not read.
    int32_t parts[4] = {rect[0], rect[1], rect[2], rect[3]};
    const bool read = XmlAttrInt4(parts, ".", element, name);
    rect = {parts[0], parts[1], parts[2], parts[3]};
    return read;
}
