#pragma once
// The boxes a classic window builds its buttons, images and sliders from, and the two
// style kinds that feed them. Rectangles are source rectangles of a control's state
// pictures in its image; "states" is the number of state pictures the image holds.

#include "ui/ui_base_box.h"

class TUIButtonStyle : public TUIStyle {
public:
    void Load(const TiXmlElement* element) override;

    std::string image;
    TUIRect normalRect = {0, 0, 0, 0};
    TUIRect overRect = {0, 0, 0, 0};
    TUIRect downRect = {0, 0, 0, 0};
    TUIRect disabledRect = {0, 0, 0, 0};
    int32_t downTextOffset = 2;
    int32_t captionOffsetX = 0;
    int32_t captionOffsetY = 0;
    float minAlpha = 0.0f;
    int32_t states = 3;
    int32_t vw = 0;
    int32_t vh = 0;
    bool checkbox = false;
    bool wrapped = false;
    float scale = 1.0f;
};

// "button". A styled button always ends with the style's down text offset, states,
// minimum alpha, checkbox, flags, wrapped and scale; its own font, image, rectangles,
// caption offsets, vh and vw stand only where the style leaves them empty or zero.
class TUIMyButton : public TUIBaseBox {
public:
    void Load(const TiXmlElement* element) override;
    // Only a button style applies; another kind is logged and changes nothing.
    void ApplyStyle(const TUIStyle& style) override;

    std::string image;
    bool disabled = false;
    bool visible = true;
    TUIRect normalRect = {0, 0, 0, 0};
    TUIRect overRect = {0, 0, 0, 0};
    TUIRect downRect = {0, 0, 0, 0};
    TUIRect disabledRect = {0, 0, 0, 0};
    int32_t states = 3;
    // A terminology key shown as the caption, and its font id.
    std::string text;
    std::string font;
    int32_t downTextOffset = 2;
    bool textAsHint = false;
    int32_t hintX = 0;
    int32_t hintY = 0;
    int32_t captionOffsetX = 0;
    int32_t captionOffsetY = 0;
    TUIRect textRect = {0, 0, 0, 0};
    float minAlpha = 0.0f;
    bool checkbox = false;
    int32_t vh = 0;
    int32_t vw = 0;
    int32_t flags = 0;
    bool wrapped = false;
    float scale = 1.0f;
};

// "lockinterfbtn": a button box of its own kind, from which no control is built.
class TUILockInterfButton : public TUIMyButton {
public:
    void Load(const TiXmlElement* element) override;
};

// "image".
class TUIMyImage : public TUIBaseBox {
public:
    void Load(const TiXmlElement* element) override;

    std::string image;
    std::string imageChecked;
    std::string image2;
    int32_t drawMode = 0;
    bool doFinger = false;
    // A cursor name, shown while the pointer is over the image.
    std::string cursorOver = "handspot";
    float alpha = 1.0f;
    bool needCache = false;
    int32_t checkedX = 0;
    int32_t checkedY = 0;
    bool checked = false;
    bool draw2 = false;
    int32_t draw2X = 0;
    int32_t draw2Y = 0;
    int32_t draw1X = 0;
    int32_t draw1Y = 0;
    TUIRect viewRect = {0, 0, 0, 0};
};

// The values a slider box and a slider style share.
struct TUISliderValues {
    std::string image;
    std::string thumb;
    int32_t yOffset = 0;
    int32_t xOffset = 0;
    int32_t thumbYOffset = 0;
    int32_t thumbW = 0;
    int32_t thumbH = 0;
    float value = 0.0f;
};

class TUISliderStyle : public TUIStyle {
public:
    void Load(const TiXmlElement* element) override;

    TUISliderValues slider;
};

// "slider". Only a slider style applies, and none of the common style rules do: size,
// alignment, colour, sounds and the centre flag of a slider never come from a style.
class TUIBaseSlider : public TUIBaseBox {
public:
    void Load(const TiXmlElement* element) override;
    void ApplyStyle(const TUIStyle& style) override;

    TUISliderValues slider;
};
