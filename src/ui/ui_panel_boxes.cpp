/*
 * Reads the boxes for panels and regenerating buttons, adding each one's own attributes to what
 * its base class reads. The panel boxes build on TUIBaseBox and the two regenerating buttons on
 * TUIMyButton, so the latter also get the button's attributes, state rectangles and style rules.
 * Nothing here overrides ApplyStyle, and the button's version does not touch the members the
 * regenerating buttons add, so those stay as read.
 */
#include "ui/ui_panel_boxes.h"

namespace {

const TUIAttr<TUIHintBox> kHintBoxAttributes[] = {
    {"tx", &TUIHintBox::textX},
    {"ty", &TUIHintBox::textY},
    {"font", &TUIHintBox::font},
};

const TUIAttr<TUIBackBox> kBackBoxAttributes[] = {
    {"image", &TUIBackBox::image},
};

const TUIAttr<TUITaskBox> kTaskBoxAttributes[] = {
    {"font", &TUITaskBox::font},
};

const TUIAttr<TUIListBox> kListBoxAttributes[] = {
    {"rows", &TUIListBox::rows},
    {"cols", &TUIListBox::cols},
    {"tx", &TUIListBox::textX},
    {"ty", &TUIListBox::textY},
    {"time", &TUIListBox::time},
    {"font", &TUIListBox::font},
};

// A row states no value type; that comes from the member it points to, here integers, a rectangle,
// floats and a string. Changing a member's type in the class therefore changes how its attribute
// has to be written.
const TUIAttr<TUIToolHolder> kToolHolderAttributes[] = {
    {"slotcount", &TUIToolHolder::slotCount},
    {"offy", &TUIToolHolder::offsetY},
    {"cellw", &TUIToolHolder::cellW},
    {"cellh", &TUIToolHolder::cellH},
    {"maxy", &TUIToolHolder::maxY},
    {"activebox", &TUIToolHolder::activeBox},
    {"uptime", &TUIToolHolder::upTime},
    {"hidetime", &TUIToolHolder::hideTime},
    {"font", &TUIToolHolder::font},
};

const TUIAttr<TUIRegenerateButton2Info> kRegenerateAttributes[] = {
    {"offx", &TUIRegenerateButton2Info::offsetX},
    {"offy", &TUIRegenerateButton2Info::offsetY},
    {"time1", &TUIRegenerateButton2Info::time1},
    {"time1", &TUIRegenerateButton2Info::time2},
};

// The tag on a coordinate names the axis it runs along, so an x row takes kHorizontal and a y row
// kVertical.
const TUIAttr<TRegenerateVideoButton2Info> kRegenerateVideoAttributes[] = {
    {"fill", &TRegenerateVideoButton2Info::fill},
    {"top", &TRegenerateVideoButton2Info::top},
    {"back", &TRegenerateVideoButton2Info::back},
    {"over2", &TRegenerateVideoButton2Info::over2},
    {"over", &TRegenerateVideoButton2Info::over},
    {"blocked", &TRegenerateVideoButton2Info::blocked},
    {"over2x", &TRegenerateVideoButton2Info::over2X, TUIAxis::kHorizontal},
    {"over2y", &TRegenerateVideoButton2Info::over2Y, TUIAxis::kVertical},
    {"overx", &TRegenerateVideoButton2Info::overX, TUIAxis::kHorizontal},
    {"overy", &TRegenerateVideoButton2Info::overY, TUIAxis::kVertical},
    {"topx", &TRegenerateVideoButton2Info::topX, TUIAxis::kHorizontal},
    {"topy", &TRegenerateVideoButton2Info::topY, TUIAxis::kVertical},
    {"backx", &TRegenerateVideoButton2Info::backX},
    {"backy", &TRegenerateVideoButton2Info::backY},
    {"blockedx", &TRegenerateVideoButton2Info::blockedX, TUIAxis::kHorizontal},
    {"blockedy", &TRegenerateVideoButton2Info::blockedY, TUIAxis::kVertical},
    {"fillalpha", &TRegenerateVideoButton2Info::fillAlpha},
};

}  // namespace

void TUIHintBox::Load(const TiXmlElement* element) {
    // The kind stays as the base Load leaves it, so code that looks only at kind cannot tell this
    // box from a plain one.
    TUIBaseBox::Load(element);
    ReadUIAttributes(element, *this, kHintBoxAttributes);
}

void TUIBackBox::Load(const TiXmlElement* element) {
    TUIBaseBox::Load(element);
    ReadUIAttributes(element, *this, kBackBoxAttributes);
}

void TUITaskBox::Load(const TiXmlElement* element) {
    TUIBaseBox::Load(element);
    ReadUIAttributes(element, *this, kTaskBoxAttributes);
}

void TUIListBox::Load(const TiXmlElement* element) {
    TUIBaseBox::Load(element);
    ReadUIAttributes(element, *this, kListBoxAttributes);
    // Set after the base Load, so that the list box's kind is the one that remains.
    kind = kUIBoxListBox;
}

void TUIToolHolder::Load(const TiXmlElement* element) {
    TUIBaseBox::Load(element);
    ReadUIAttributes(element, *this, kToolHolderAttributes);
    kind = kUIBoxToolHolder;
}

void TUIRegenerateButton2Info::Load(const TiXmlElement* element) {
    // Running the button's Load first has two effects: this box gets the whole set of button
    // attributes, and its kind is kUIBoxButton until the last line replaces it.
    TUIMyButton::Load(element);
    ReadUIAttributes(element, *this, kRegenerateAttributes);
    kind = kUIBoxRegenerateButton;
}

void TRegenerateVideoButton2Info::Load(const TiXmlElement* element) {
    TUIMyButton::Load(element);
    // With no kind set after this, the box keeps kUIBoxButton and passes for an ordinary button
    // wherever kind decides.
    ReadUIAttributes(element, *this, kRegenerateVideoAttributes);
}
