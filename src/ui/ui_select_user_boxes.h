#pragma once
// The description of the player-selection screen knows one more box type and one more
// style type, both "textselectuser": a row of the player list (an image text box with the
// colours of its selection) and the style that feeds those colours. Only the holder of
// that screen, TUIInfoHolderSelectUser, makes them; in any other description the type is
// unknown and skipped.

#include <memory>
#include <string>

#include "ui/ui_info_holder.h"
#include "ui/ui_text_boxes.h"

// The colours of a selectable row. The text colour is the "color" as read, before any
// style; the others are zeros unless given.
struct TUISelectionColors {
    TColor4f over;
    TColor4f back;
    TColor4f selected;
    TColor4f text;
    TColor4f frame;
};

class TUISelectedTextStyle : public TUIStyle {
public:
    void Load(const TiXmlElement* element) override;

    TUISelectionColors selection;
};

// "textselectuser". Its own over and selected colours (of the image text) stay as read;
// the selection colours are a second set, which only a "textselectuser" style changes:
// each style colour whose alpha is not 0 replaces the box's of the same role.
class TUITextSelected : public TUIImageText {
public:
    void Load(const TiXmlElement* element) override;
    // The common rules and the text rules (font, flags, finger flag); the image text's own
    // rules (wrapped, over and selected colours) are not applied.
    void ApplyStyle(const TUIStyle& style) override;

    TUISelectionColors selection;
};

class TUIInfoHolderSelectUser : public TUIInfoHolder {
public:
    std::unique_ptr<TUIBaseBox> CreateBox(const std::string& type) const override;
    std::unique_ptr<TUIStyle> CreateStyle(const std::string& type) const override;
};
