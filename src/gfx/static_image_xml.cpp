/*
 * Reads an image element's attributes and passes them to the image's setters, with a default for
 * most missing ones. Scale, custom centre and blend mode are instead left as they were when not
 * given.
 */
#include "gfx/static_image_xml.h"

#include "data/xml.h"
#include "gfx/static_image.h"

void ReadStaticImageXml(const std::string& prefix, const TiXmlElement* element, StaticImage& image) {
    if (element == nullptr) return;
    std::string name = XmlAttrString(element, "filename", "");
    if (name.empty()) name = XmlAttrString(element, "image", "");
    image.SetTextureName(prefix + name);

    const int32_t x = XmlAttrInt(element, "x", 0);
    const int32_t y = XmlAttrInt(element, "y", 0);
    const bool centred = XmlAttrBool(element, "pos_is_center", false);
    image.SetPosition(static_cast<float>(x), static_cast<float>(y), centred);

    // The factor turns degrees into radians: 90 becomes about 1.5708.
    image.SetAngle(static_cast<float>(XmlAttrInt(element, "angle", 0)) * 0.017453292f);
    image.SetAlphaValue(XmlAttrFloat(element, "alpha", 1.0f));
    image.SetVisible(XmlAttrBool(element, "visible", true, "v"));
    image.SetOffset(static_cast<float>(XmlAttrInt(element, "trancex", 0)),
                    static_cast<float>(XmlAttrInt(element, "trancey", 0)));

    const float scx = XmlAttrFloat(element, "scx", -1.0f, kXmlFactors);
    const float scy = XmlAttrFloat(element, "scy", -1.0f, kXmlFactors);
    // Since -1 marks a missing value, one scale given alone is ignored.
    if (scx != -1.0f && scy != -1.0f) image.SetScaleXY(scx, scy);

    const int32_t tcx = XmlAttrInt(element, "tcx", -1);
    const int32_t tcy = XmlAttrInt(element, "tcy", -1);
    if (tcx != -1 && tcy != -1) image.SetCustomCenter(static_cast<float>(tcx), static_cast<float>(tcy));

    // Presence is tested first because a false "additive" sets alpha blending, whereas a missing
    // one must keep the current mode.
    if (element->Attribute("additive") != nullptr) {
        image.GetParams().blendMode = XmlAttrBool(element, "additive", false) ? kBlendAdd : kBlendAlpha;
    }
}
