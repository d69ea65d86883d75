/*
 * Reads buttons, images and sliders from XML elements, along with the button and slider styles,
 * and lays a style's values over a box. Each Load runs its base class's Load first, then fills its
 * own members through tables that pair an attribute name with a member pointer; the boxes set kind
 * afterwards. ApplyStyle has to come after Load, because its rules weigh what the box read against
 * what the style read. For names, rectangles and some offsets, empty or zero means "not given";
 * the remaining style values overwrite the box's.
 */
#include "ui/ui_button_boxes.h"

#include "core/log.h"

namespace {

// The state rectangles: the over, down and disabled ones are read only after a whole
// normal one. Then states is 4 unless the disabled rectangle's width is negative (a
// three-state image); without a normal rectangle, "states" says.
template <class Record>
void ReadStateRects(const TiXmlElement* element, Record& record) {
    if (ReadUIRect(element, "normalrect", record.normalRect)) {
        ReadUIRect(element, "overrect", record.overRect);
        ReadUIRect(element, "downrect", record.downRect);
        ReadUIRect(element, "disabledrect", record.disabledRect);
        // Only the width counts here: 0, the default, still means four states, while a width of -1
        // means three.
        record.states = record.disabledRect[2] >= 0 ? 4 : 3;
    } else {
        record.states = XmlAttrInt(element, "states", 3);
    }
}

// The rectangles and "states" are in neither button table, because the state count depends on
// whether a normal rectangle was read; ReadStateRects handles them together.
const TUIAttr<TUIMyButton> kButtonHead[] = {
    {"image", &TUIMyButton::image},
    {"disabled", &TUIMyButton::disabled},
    {"visible", &TUIMyButton::visible},
};

const TUIAttr<TUIMyButton> kButtonTail[] = {
    {"text", &TUIMyButton::text},
    {"font", &TUIMyButton::font},
    {"downtextoff", &TUIMyButton::downTextOffset},
    {"checkbox", &TUIMyButton::checkbox},
    {"textrect", &TUIMyButton::textRect},
    {"textashint", &TUIMyButton::textAsHint},
    {"hintx", &TUIMyButton::hintX},
    {"hinty", &TUIMyButton::hintY},
    {"captionoffx", &TUIMyButton::captionOffsetX},
    {"captionoffy", &TUIMyButton::captionOffsetY},
    {"minalpha", &TUIMyButton::minAlpha},
    {"vh", &TUIMyButton::vh},
    {"vw", &TUIMyButton::vw},
    {"flags", &TUIMyButton::flags},
    {"wrapped", &TUIMyButton::wrapped},
    {"scale", &TUIMyButton::scale, TUIAxis::kFactor},
};

const TUIAttr<TUIButtonStyle> kButtonStyleTail[] = {
    {"captionoffx", &TUIButtonStyle::captionOffsetX},
    {"captionoffy", &TUIButtonStyle::captionOffsetY},
    {"minalpha", &TUIButtonStyle::minAlpha},
    {"vh", &TUIButtonStyle::vh},
    {"vw", &TUIButtonStyle::vw},
    {"downtextoff", &TUIButtonStyle::downTextOffset},
    {"checkbox", &TUIButtonStyle::checkbox},
    {"wrapped", &TUIButtonStyle::wrapped},
    {"scale", &TUIButtonStyle::scale, TUIAxis::kFactor},
};

const TUIAttr<TUIMyImage> kImageHead[] = {
    {"image", &TUIMyImage::image},
    {"image2", &TUIMyImage::image2},
    {"dofinger", &TUIMyImage::doFinger},
    {"cursorover", &TUIMyImage::cursorOver},
    {"drawmode", &TUIMyImage::drawMode},
    {"a", &TUIMyImage::alpha},
};

const TUIAttr<TUIMyImage> kImageTail[] = {
    {"needcache", &TUIMyImage::needCache},
    {"imagechecked", &TUIMyImage::imageChecked},
    {"checkedx", &TUIMyImage::checkedX},
    {"checkedy", &TUIMyImage::checkedY},
    {"draw2x", &TUIMyImage::draw2X, TUIAxis::kHorizontal},
    {"draw2y", &TUIMyImage::draw2Y, TUIAxis::kVertical},
    {"draw1x", &TUIMyImage::draw1X, TUIAxis::kHorizontal},
    {"draw1y", &TUIMyImage::draw1Y, TUIAxis::kVertical},
    {"checked", &TUIMyImage::checked},
    {"draw2", &TUIMyImage::draw2},
    {"vr", &TUIMyImage::viewRect},
};

// One table serves the slider box and the slider style, since both keep their values in a
// TUISliderValues. A new row is read for both, but the style's value reaches a box only if
// TUIBaseSlider::ApplyStyle copies it.
const TUIAttr<TUISliderValues> kSliderValues[] = {
    {"image", &TUISliderValues::image},
    {"tumb", &TUISliderValues::thumb},
    {"yoffset", &TUISliderValues::yOffset},
    {"xoffset", &TUISliderValues::xOffset},
    // A share of the track, which offsets as wide as a coordinate are multiplied by.
    {"value", &TUISliderValues::value, TUIAxis::kFactor},
    {"ytumboffset", &TUISliderValues::thumbYOffset},
    {"tumbw", &TUISliderValues::thumbW},
    {"tumbh", &TUISliderValues::thumbH},
};

}  // namespace

void TUIMyButton::Load(const TiXmlElement* element) {
    TUIBaseBox::Load(element);
    ReadUIAttributes(element, *this, kButtonHead);
    ReadStateRects(element, *this);
    ReadUIAttributes(element, *this, kButtonTail);
    kind = kUIBoxButton;
}

void TUIMyButton::ApplyStyle(const TUIStyle& base) {
    // The cast comes before any change, so with a style of another kind, even a plain one without
    // a type, the box does not get the common rules either.
    const auto* style = dynamic_cast<const TUIButtonStyle*>(&base);
    if (style == nullptr) {
        LogPrintf(GetLog(), "TUIMyButton  wrong style conversion");
        return;
    }
    ApplyCommonStyle(*style);
    if (!style->font.empty()) font = style->font;
    downTextOffset = style->downTextOffset;
    if (!style->image.empty()) image = style->image;
    // The four rectangles move as a group, decided by the normal one's width, so a box never mixes
    // its own with the style's. With a normal width of 40 and no over rectangle in the style, the
    // box's over rectangle becomes zeros too.
    if (style->normalRect[2] != 0) {
        normalRect = style->normalRect;
        overRect = style->overRect;
        downRect = style->downRect;
        disabledRect = style->disabledRect;
    }
    states = style->states;
    // A box offset of 5 stays 5 under a style with 0, and becomes 3 under a style with 3.
    if (style->captionOffsetX != 0) captionOffsetX = style->captionOffsetX;
    if (style->captionOffsetY != 0) captionOffsetY = style->captionOffsetY;
    minAlpha = style->minAlpha;
    // Here the box has priority, unlike the caption offsets: a box vh of 10 stays 10 under a style
    // with 20, and only a box vh of 0 becomes 20.
    if (vh == 0) vh = style->vh;
    if (vw == 0) vw = style->vw;
    checkbox = style->checkbox;
    flags = style->flags;
    wrapped = style->wrapped;
    scale = style->scale;
}

void TUILockInterfButton::Load(const TiXmlElement* element) {
    TUIMyButton::Load(element);
    // This must follow the button's Load, which has just set kUIBoxButton.
    kind = kUIBoxLockButton;
}

void TUIButtonStyle::Load(const TiXmlElement* element) {
    TUIStyle::Load(element);
    // The current value is the fallback, so without the attribute image stays empty and ApplyStyle
    // keeps the box's own picture.
    image = XmlAttrString(element, "image", image);
    ReadStateRects(element, *this);
    ReadUIAttributes(element, *this, kButtonStyleTail);
}

void TUIMyImage::Load(const TiXmlElement* element) {
    TUIBaseBox::Load(element);
    ReadUIAttributes(element, *this, kImageHead);
    kind = kUIBoxImage;
    ReadUIAttributes(element, *this, kImageTail);
}

void TUIBaseSlider::Load(const TiXmlElement* element) {
    TUIBaseBox::Load(element);
    ReadUIAttributes(element, slider, kSliderValues);
    kind = kUIBoxSlider;
}

void TUIBaseSlider::ApplyStyle(const TUIStyle& base) {
    const auto* style = dynamic_cast<const TUISliderStyle*>(&base);
    if (style == nullptr) return;
    const TUISliderValues& from = style->slider;
    if (!from.image.empty()) slider.image = from.image;
    if (!from.thumb.empty()) slider.thumb = from.thumb;
    // From here on the style's numbers replace the box's even when they are defaults: a box value
    // of 0.5 becomes 0 under a style that gives no value.
    slider.yOffset = from.yOffset;
    slider.xOffset = from.xOffset;
    slider.thumbYOffset = from.thumbYOffset;
    slider.thumbW = from.thumbW;
    slider.thumbH = from.thumbH;
    slider.value = from.value;
}

void TUISliderStyle::Load(const TiXmlElement* element) {
    TUIStyle::Load(element);
    ReadUIAttributes(element, slider, kSliderValues);
}
