#pragma once
// The boxes that describe texts and the windows themselves: "text" (a position and a
// terminology key that screens look up by name), "imagetext" (a text label), "edit" (an
// edit box), and "window" / "flywindow" (the box named "window" in a window's own
// description: its size, background, fade and, for a fly-in window, the flight). The
// "text" style kind belongs here.

#include "ui/ui_base_box.h"

class TUITextStyle : public TUIStyle {
public:
    void Load(const TiXmlElement* element) override;

    bool wrapped = false;
    // The style's own colour unless given.
    TColor4f overColor;
    TColor4f selectedColor;
};

// "text". Its style rule serves every text kind and any style kind: the font where the
// style has one, the flags where the box has none, and the finger flag set (never
// cleared) by the style.
class TUIText : public TUIBaseBox {
public:
    void Load(const TiXmlElement* element) override;
    void ApplyStyle(const TUIStyle& style) override;

    std::string font;
    int32_t flags = 0;
    std::string text;
    bool doFinger = false;
};

// "imagetext". A text style also gives its wrapped flag (always) and its over and selected
// colours (where set); other style kinds carry none of these.
class TUIImageText : public TUIText {
public:
    void Load(const TiXmlElement* element) override;
    void ApplyStyle(const TUIStyle& style) override;

    bool wrapped = false;
    // The box's own colour unless given.
    TColor4f overColor;
    TColor4f selectedColor;
};

// "edit". The text colour is the box's colour as read, before any style: a style colour
// changes the box's colour, not the text's.
class TUIEdit : public TUIText {
public:
    void Load(const TiXmlElement* element) override;

    TColor4f backColor;
    TColor4f outlineColor;
    TColor4f textColor;
    TColor4f hiliteColor;
    TColor4f hiliteTextColor;
    bool drawOutline = true;
};

// "window".
class TUIClassicWindow : public TUIBaseBox {
public:
    void Load(const TiXmlElement* element) override;

    std::string image;
    bool fade = false;
    // Seconds of the fade-in and fade-out.
    float alphaTime = 0.0f;
};

// "flywindow": where the window flies in from (x1, y1), to (the same "x" and "y" as the
// box's position, -1 for the middle of the screen) and out to (x2, y2).
class TUIFlyWindow : public TUIClassicWindow {
public:
    void Load(const TiXmlElement* element) override;

    int32_t startX = 0;
    int32_t startY = 0;
    int32_t endX = 0;
    int32_t endY = 0;
    int32_t targetX = -1;
    int32_t targetY = -1;
    float time = 0.0f;
    // Seconds shown before it flies out by itself; -1 waits for a click.
    float stay = 0.0f;
    std::string flyInSound = "flywindow";
    std::string flyOutSound = "flywindow";
};
