/*
 * Fills boxes and styles from attribute tables, then merges a style into a box. A box is loaded
 * first and styled afterwards, because the merge looks at what the box already holds: sizes only
 * fill gaps, while the other values a style sets replace the box's.
 */
#include "ui/ui_base_box.h"

namespace {

const TUIAttr<TUIBaseBox> kBoxPosition[] = {
    {"x", &TUIBaseBox::x, TUIAxis::kHorizontal},
    {"y", &TUIBaseBox::y, TUIAxis::kVertical},
    {"w", &TUIBaseBox::w, TUIAxis::kHorizontal},
    {"h", &TUIBaseBox::h, TUIAxis::kVertical},
};

const TUIAttr<TUIBaseBox> kBoxAttributes[] = {
    {"color", &TUIBaseBox::color},
    {"style", &TUIBaseBox::style},
    {"id", &TUIBaseBox::id},
    {"param", &TUIBaseBox::param},
    {"float_param", &TUIBaseBox::floatParam},
    {"soundmouseenter", &TUIBaseBox::soundMouseEnter},
    {"soundmouseleave", &TUIBaseBox::soundMouseLeave},
    {"soundmousedown", &TUIBaseBox::soundMouseDown},
    {"create", &TUIBaseBox::create},
    {"allowmousereaction", &TUIBaseBox::allowMouseReaction},
    {"valign", &TUIBaseBox::valign},
    {"halign", &TUIBaseBox::halign},
};

// The sizes have no axis here, so a style's width and height are plain numbers and not fractions
// of the screen.
const TUIAttr<TUIStyle> kStyleAttributes[] = {
    {"w", &TUIStyle::w},
    {"h", &TUIStyle::h},
    {"color", &TUIStyle::color},
    {"dofinger", &TUIStyle::doFinger},
    {"font", &TUIStyle::font},
    {"flags", &TUIStyle::flags},
    {"soundmouseenter", &TUIStyle::soundMouseEnter},
    {"soundmouseleave", &TUIStyle::soundMouseLeave},
    {"soundmousedown", &TUIStyle::soundMouseDown},
    {"valign", &TUIStyle::valign},
    {"halign", &TUIStyle::halign},
    {"ascenter", &TUIStyle::asCenter},
};

}  // namespace

void TUIBaseBox::Load(const TiXmlElement* element) {
    // "rect" holds four plain integers; fractions apply only to the separate attributes.
    TUIRect rect = {0, 0, 0, 0};
    // A "rect" with fewer than four numbers is dropped whole, since it was read into a local, and
    // the separate attributes are used instead.
    if (ReadUIRect(element, "rect", rect)) {
        x = rect[0];
        y = rect[1];
        w = rect[2];
        h = rect[3];
    } else {
        ReadUIAttributes(element, *this, kBoxPosition);
    }
    ReadUIAttributes(element, *this, kBoxAttributes);
    XmlPointList(element, "points", points);
    asCenter = XmlAttrBool(element, "ascenter", asCenter);
    // A kind that reports another value must set it after calling this.
    kind = kUIBoxPlain;
}

void TUIBaseBox::ApplyStyle(const TUIStyle& style) { ApplyCommonStyle(style); }

void TUIBaseBox::ApplyCommonStyle(const TUIStyle& style) {
    // A size of 0 counts as none: a style width of 120 fills a box width of 0 but leaves one of 80
    // alone.
    if (style.w != kUIStyleUnset && w == 0) w = style.w;
    if (style.h != kUIStyleUnset && h == 0) h = style.h;
    // Unlike the size, a set alignment replaces the box's own.
    if (style.valign != kUIStyleUnset) valign = style.valign;
    if (style.halign != kUIStyleUnset) halign = style.halign;
    // All zeros mean no colour, so a style cannot give a box transparent black.
    if (IsColorSet(style.color)) color = style.color;
    // An empty sound leaves the box's in place, so a style can change a sound but not silence it.
    if (!style.soundMouseEnter.empty()) soundMouseEnter = style.soundMouseEnter;
    if (!style.soundMouseLeave.empty()) soundMouseLeave = style.soundMouseLeave;
    if (!style.soundMouseDown.empty()) soundMouseDown = style.soundMouseDown;
    // Whatever the style says, set or not: a style without "ascenter" clears the flag.
    asCenter = style.asCenter;
}

void TUIStyle::Load(const TiXmlElement* element) {
    // Zeroed first, or an absent size would keep the huge unset mark. The alignments keep that
    // mark, which tells the merge to skip them.
    w = 0;
    h = 0;
    ReadUIAttributes(element, *this, kStyleAttributes);
}
