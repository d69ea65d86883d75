#pragma once
// The attributes of the description boxes and styles are read from tables: one row per
// attribute, naming it, the field it fills and how it is read. A row's default is the
// value the field holds when the row is read, which is the field's initial value for the
// freshly made records the holder loads; where a Part's default differs, the record's
// Load sets the field first.

#include <tinyxml.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "data/xml.h"

// x, y, w, h: four integers written with "." between them.
using TUIRect = std::array<int32_t, 4>;

// How a number is read: as it stands, or as an int-or-fraction value against the base
// width (horizontal) or height (vertical): a value with a fractional part is that fraction
// of the total, rounded. Every number stays within the range of coordinates, except a
// factor (a scale), which stays within the range of factors.
enum class TUIAxis { kPlain, kHorizontal, kVertical, kFactor };

template <class Record>
struct TUIAttr {
    using Field = std::variant<std::string Record::*, bool Record::*, int32_t Record::*, float Record::*,
                               TColor4f Record::*, TUIRect Record::*>;
    const char* name;
    Field field;
    TUIAxis axis = TUIAxis::kPlain;
};

// One value each; an absent attribute leaves the value as it is.
void ReadUIValue(const TiXmlElement* element, const char* name, TUIAxis axis, std::string& value);
void ReadUIValue(const TiXmlElement* element, const char* name, TUIAxis axis, bool& value);
void ReadUIValue(const TiXmlElement* element, const char* name, TUIAxis axis, int32_t& value);
void ReadUIValue(const TiXmlElement* element, const char* name, TUIAxis axis, float& value);
void ReadUIValue(const TiXmlElement* element, const char* name, TUIAxis axis, TColor4f& value);
void ReadUIValue(const TiXmlElement* element, const char* name, TUIAxis axis, TUIRect& value);
// A rectangle counts as read only when all four numbers are there; those read before a
// missing one are stored all the same.
bool ReadUIRect(const TiXmlElement* element, const char* name, TUIRect& rect);

template <class Record, size_t N>
void ReadUIAttributes(const TiXmlElement* element, Record& record, const TUIAttr<Record> (&table)[N]) {
    for (const TUIAttr<Record>& attr : table) {
        std::visit([&](auto member) { ReadUIValue(element, attr.name, attr.axis, record.*member); }, attr.field);
    }
}

// True when any of the four components is not zero.
inline bool IsColorSet(const TColor4f& color) {
    return color.r != 0.0f || color.g != 0.0f || color.b != 0.0f || color.a != 0.0f;
}
