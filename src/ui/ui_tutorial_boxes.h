#pragma once
// The boxes of the tutorial: "tutorial", one tip that the tutorial window shows (where it
// stands, its two texts, how it is dismissed, and the arrows it points with), and
// "tutorialwindow", the window's own layout of its two text rectangles. Tips live in the
// global description and are found by their name.

#include <vector>

#include "ui/ui_base_box.h"

// One "arrow" child of a tip: a picture the tip shows and pulses. A minimum or maximum of
// -1 tells the tutorial window not to pulse that value; a centre of -1 means none, which
// only a written -1 gives (an absent "cx" or "cy" is 0).
struct TUITutorialArrow {
    void Load(const TiXmlElement* element);

    int32_t x = 0;
    int32_t y = 0;
    int32_t centerX = -1;
    int32_t centerY = -1;
    // Degrees, as written.
    int32_t angle = 0;
    float scale = 1.0f;
    float scaleMin = -1.0f;
    float scaleMax = -1.0f;
    // Seconds of one pulse.
    float scaleTime = 0.2f;
    float alphaMin = -1.0f;
    float alphaMax = -1.0f;
    float alphaTime = 0.2f;
    std::string image;
};

// "tutorial": the base box's x and y place the tip.
class TUITutorial : public TUIBaseBox {
public:
    void Load(const TiXmlElement* element) override;

    std::string stateString;
    // Terminology keys.
    std::string text1;
    std::string text2;
    bool clickToContinue = true;
    bool showSkipButton = true;
    bool finalize = false;
    bool hideFast = false;
    bool scale = false;
    // One per "arrow" child, in document order.
    std::vector<TUITutorialArrow> arrows;
};

// "tutorialwindow". None of the base attributes are read: the box has no style and stands
// at 0, 0. Both rectangles take their size from "w2" and "h2"; the first has no size
// attributes of its own.
class TUITutorialWindow : public TUIBaseBox {
public:
    void Load(const TiXmlElement* element) override;

    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t w1 = 0;
    int32_t h1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    int32_t w2 = 0;
    int32_t h2 = 0;
    std::string font;
    int32_t fontSize1 = 0;
    int32_t fontSize2 = 0;
};
