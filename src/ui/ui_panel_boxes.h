#pragma once
// Boxes that carry the values of panels and buttons a game may lay out: a hint box, a
// back box, a task box, a list box, a tool holder and two kinds of regenerating button.
// They are read like every box; a classic window builds a control only from
// "regenervideobutton2", whose kind is the button's and which becomes a plain button.

#include "ui/ui_button_boxes.h"

// "hintbox" (the plain box's kind).
class TUIHintBox : public TUIBaseBox {
public:
    void Load(const TiXmlElement* element) override;

    int32_t textX = 0;
    int32_t textY = 0;
    std::string font;
};

// "backbox" (the plain box's kind).
class TUIBackBox : public TUIBaseBox {
public:
    void Load(const TiXmlElement* element) override;

    std::string image;
};

// "taskbox" (the plain box's kind).
class TUITaskBox : public TUIBaseBox {
public:
    void Load(const TiXmlElement* element) override;

    std::string font;
};

// "listbox".
class TUIListBox : public TUIBaseBox {
public:
    void Load(const TiXmlElement* element) override;

    int32_t rows = 0;
    int32_t cols = 0;
    int32_t textX = 0;
    int32_t textY = 0;
    // Seconds.
    float time = 1.0f;
    std::string font;
};

// "toolholder".
class TUIToolHolder : public TUIBaseBox {
public:
    void Load(const TiXmlElement* element) override;

    int32_t slotCount = 0;
    int32_t offsetY = 0;
    int32_t cellW = 0;
    int32_t cellH = 0;
    int32_t maxY = 0;
    TUIRect activeBox = {0, 0, 0, 0};
    // Seconds.
    float upTime = 0.25f;
    float hideTime = 1.5f;
    std::string font;
};

// "regenerbutton2": a button box of its own kind. Both times are read from "time1": without
// it they are 5 and 30 seconds, with it both are its value.
class TUIRegenerateButton2Info : public TUIMyButton {
public:
    void Load(const TiXmlElement* element) override;

    int32_t offsetX = 0;
    int32_t offsetY = 0;
    float time1 = 5.0f;
    float time2 = 30.0f;
};

// "regenervideobutton2": a button box (kind 0) with the pictures of its layers.
class TRegenerateVideoButton2Info : public TUIMyButton {
public:
    void Load(const TiXmlElement* element) override;

    // Texture names.
    std::string fill;
    std::string top;
    std::string back;
    std::string over2;
    std::string over;
    std::string blocked;
    int32_t over2X = 0;
    int32_t over2Y = 0;
    int32_t overX = 0;
    int32_t overY = 0;
    int32_t topX = 0;
    int32_t topY = 0;
    int32_t backX = 0;
    int32_t backY = 0;
    int32_t blockedX = 0;
    int32_t blockedY = 0;
    float fillAlpha = 1.0f;
};
