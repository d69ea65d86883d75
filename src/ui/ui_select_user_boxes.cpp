/*
 * Adds the selectable row and its style to the kinds a holder can make, and carries the row's
 * selection colours from XML and style into the box. The inherited TUIInfoHolder::Load reaches
 * both through the virtual CreateBox and CreateStyle.
 */
#include "ui/ui_select_user_boxes.h"

namespace {

constexpr const char* kSelectUserType = "textselectuser";

const TUIAttr<TUISelectionColors> kSelectionColors[] = {
    {"overcolor", &TUISelectionColors::over},
    {"backcolor", &TUISelectionColors::back},
    {"selectedcolor", &TUISelectionColors::selected},
    {"framecolor", &TUISelectionColors::frame},
};

// The colours "color" left in the record become the text colour.
void ReadSelectionColors(const TiXmlElement* element, const TColor4f& color, TUISelectionColors& selection) {
    // The base Load must have run before this, since it is what fills the colour passed in.
    ReadUIAttributes(element, selection, kSelectionColors);
    selection.text = color;
}

void TakeWhereOpaque(const TColor4f& from, TColor4f& to) {
    // Any alpha other than 0 passes, so 0.1 replaces the whole colour, alpha included. A style
    // therefore cannot make a role fully transparent.
    if (from.a != 0.0f) to = from;
}

}  // namespace

void TUISelectedTextStyle::Load(const TiXmlElement* element) {
    TUIStyle::Load(element);
    ReadSelectionColors(element, color, selection);
}

void TUITextSelected::Load(const TiXmlElement* element) {
    TUIImageText::Load(element);
    ReadSelectionColors(element, color, selection);
    kind = kUIBoxSelectableText;
}

void TUITextSelected::ApplyStyle(const TUIStyle& base) {
    // This runs before the cast, so a style of another kind still gives the row its font and
    // flags.
    TUIText::ApplyStyle(base);
    const auto* style = dynamic_cast<const TUISelectedTextStyle*>(&base);
    if (style == nullptr) return;
    TakeWhereOpaque(style->selection.over, selection.over);
    TakeWhereOpaque(style->selection.back, selection.back);
    TakeWhereOpaque(style->selection.frame, selection.frame);
    TakeWhereOpaque(style->selection.selected, selection.selected);
    TakeWhereOpaque(style->selection.text, selection.text);
}

std::unique_ptr<TUIBaseBox> TUIInfoHolderSelectUser::CreateBox(const std::string& type) const {
    // The own type is tested first; everything else, unknown types included, gets the base
    // holder's answer.
    if (type == kSelectUserType) return std::make_unique<TUITextSelected>();
    return TUIInfoHolder::CreateBox(type);
}

std::unique_ptr<TUIStyle> TUIInfoHolderSelectUser::CreateStyle(const std::string& type) const {
    if (type == kSelectUserType) return std::make_unique<TUISelectedTextStyle>();
    return TUIInfoHolder::CreateStyle(type);
}
