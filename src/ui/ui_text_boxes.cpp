/*
 * Reads texts, edit boxes and windows, and applies styles to the text kinds. Each Load builds on
 * its parent's, and this order matters twice: the colour has to be read before other colours can
 * default to it, and the most derived class must set kind last. A fly-in window, for example, is
 * kUIBoxWindow until its own Load makes it kUIBoxFlyWindow.
 */
#include "ui/ui_text_boxes.h"

namespace {

const TUIAttr<TUIText> kTextAttributes[] = {
    {"font", &TUIText::font},
    {"flags", &TUIText::flags},
    {"text", &TUIText::text},
    {"dofinger", &TUIText::doFinger},
};

const TUIAttr<TUIEdit> kEditColors[] = {
    {"backcolor", &TUIEdit::backColor},
    {"outlinecolor", &TUIEdit::outlineColor},
};

const TUIAttr<TUIEdit> kEditTail[] = {
    {"hilitecolor", &TUIEdit::hiliteColor},
    {"hilitetextcolor", &TUIEdit::hiliteTextColor},
    {"drawoutline", &TUIEdit::drawOutline},
};

const TUIAttr<TUIClassicWindow> kWindowAttributes[] = {
    {"fade", &TUIClassicWindow::fade},
    {"image", &TUIClassicWindow::image},
    {"alphatime", &TUIClassicWindow::alphaTime},
};

const TUIAttr<TUIFlyWindow> kFlyAttributes[] = {
    {"x1", &TUIFlyWindow::startX, TUIAxis::kHorizontal},
    {"y1", &TUIFlyWindow::startY, TUIAxis::kVertical},
    {"x2", &TUIFlyWindow::endX, TUIAxis::kHorizontal},
    {"y2", &TUIFlyWindow::endY, TUIAxis::kVertical},
    {"x", &TUIFlyWindow::targetX, TUIAxis::kHorizontal},
    {"y", &TUIFlyWindow::targetY, TUIAxis::kVertical},
    {"time", &TUIFlyWindow::time},
    {"stay", &TUIFlyWindow::stay},
    {"flyinsound", &TUIFlyWindow::flyInSound},
    {"flyoutsound", &TUIFlyWindow::flyOutSound},
};

// The over and selected colours default to the colour as read from "color".
template <class Record>
void ReadStateColors(const TiXmlElement* element, const TColor4f& color, Record& record) {
    // With only "color" given, as red, both state colours become red; an "overcolor" of blue
    // changes just the first.
    record.overColor = XmlAttrColor(element, "overcolor", color);
    record.selectedColor = XmlAttrColor(element, "selectedcolor", color);
}

}  // namespace

void TUIText::Load(const TiXmlElement* element) {
    TUIBaseBox::Load(element);
    ReadUIAttributes(element, *this, kTextAttributes);
    kind = kUIBoxText;
}

void TUIText::ApplyStyle(const TUIStyle& style) {
    ApplyCommonStyle(style);
    if (!style.font.empty()) font = style.font;
    // The box's own flags win: 4 stays 4 under a style with 2, while 0 becomes 2. Buttons differ,
    // as they take the style's flags in every case.
    if (style.flags != 0 && flags == 0) flags = style.flags;
    if (style.doFinger) doFinger = true;
}

void TUIImageText::Load(const TiXmlElement* element) {
    TUIText::Load(element);
    wrapped = XmlAttrBool(element, "wrapped", wrapped);
    ReadStateColors(element, color, *this);
    kind = kUIBoxImageText;
}

void TUIImageText::ApplyStyle(const TUIStyle& base) {
    TUIText::ApplyStyle(base);
    const auto* style = dynamic_cast<const TUITextStyle*>(&base);
    if (style == nullptr) return;
    // Copied without a test, so a wrapped box becomes unwrapped under a text style that does not
    // mention it.
    wrapped = style->wrapped;
    // The style's state colours default to its own colour, so a style giving only "color" can
    // still replace both of the box's.
    if (IsColorSet(style->overColor)) overColor = style->overColor;
    if (IsColorSet(style->selectedColor)) selectedColor = style->selectedColor;
}

void TUIEdit::Load(const TiXmlElement* element) {
    TUIText::Load(element);
    ReadUIAttributes(element, *this, kEditColors);
    // A copy, taken while the colour is still the one from XML. The inherited ApplyStyle does not
    // touch it.
    textColor = color;
    ReadUIAttributes(element, *this, kEditTail);
    kind = kUIBoxEdit;
}

void TUIClassicWindow::Load(const TiXmlElement* element) {
    TUIBaseBox::Load(element);
    ReadUIAttributes(element, *this, kWindowAttributes);
    kind = kUIBoxWindow;
}

void TUIFlyWindow::Load(const TiXmlElement* element) {
    TUIClassicWindow::Load(element);
    ReadUIAttributes(element, *this, kFlyAttributes);
    kind = kUIBoxFlyWindow;
}

void TUITextStyle::Load(const TiXmlElement* element) {
    TUIStyle::Load(element);
    wrapped = XmlAttrBool(element, "wrapped", wrapped);
    // Needs the colour that TUIStyle::Load has just read, as its default for both state colours.
    ReadStateColors(element, color, *this);
}
