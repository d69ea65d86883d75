#pragma once
// The parsed form of one "object" element of a window description (TUIBaseBox and its
// kinds) and of one "style" element (TUIStyle and its kinds). A box is a plain record of
// values that the windows copy out when they build their controls; a style carries shared
// values that a box naming it receives once, right after it is read (ApplyStyle).
//
// Every kind reads the base attributes first and then its own; the rows and their
// defaults are the tables in the .cpp files. Positions and sizes are logical pixels of the
// 1366 x 768 base screen; colours are four floats from 0 to 1.

#include <tinyxml.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "data/xml.h"
#include "ui/ui_attributes.h"

// The kind a box reports: what the windows switch on to decide which control to build.
enum : int32_t {
    kUIBoxButton = 0,
    kUIBoxListBox = 4,
    kUIBoxToolHolder = 5,
    kUIBoxRegenerateButton = 6,
    kUIBoxSelectableText = 7,
    kUIBoxText = 8,
    kUIBoxImageText = 9,
    kUIBoxTutorialWindow = 10,
    kUIBoxTutorial = 11,
    kUIBoxWindow = 12,
    kUIBoxFlyWindow = 13,
    kUIBoxSlider = 14,
    kUIBoxEdit = 15,
    kUIBoxImage = 16,
    kUIBoxPlain = 17,
    kUIBoxLockButton = 18,
};

// A style's alignment that the style leaves alone.
constexpr int32_t kUIStyleUnset = INT_MAX;

class TUIStyle {
public:
    TUIStyle() = default;
    TUIStyle(const TUIStyle&) = delete;
    TUIStyle& operator=(const TUIStyle&) = delete;
    virtual ~TUIStyle() = default;

    virtual void Load(const TiXmlElement* element);

    // Unset (kUIStyleUnset) until loaded; a loaded style without "w" or "h" has 0.
    int32_t w = kUIStyleUnset;
    int32_t h = kUIStyleUnset;
    int32_t valign = kUIStyleUnset;
    int32_t halign = kUIStyleUnset;
    TColor4f color;
    // Font, flags and the finger flag serve the text kinds.
    std::string font;
    int32_t flags = 0;
    bool doFinger = false;
    std::string soundMouseEnter;
    std::string soundMouseLeave;
    std::string soundMouseDown;
    bool asCenter = false;
};

class TUIBaseBox {
public:
    TUIBaseBox() = default;
    TUIBaseBox(const TUIBaseBox&) = delete;
    TUIBaseBox& operator=(const TUIBaseBox&) = delete;
    virtual ~TUIBaseBox() = default;

    // The base attributes; kind := plain. Every kind calls it first.
    virtual void Load(const TiXmlElement* element);
    virtual void ApplyStyle(const TUIStyle& style);

    int32_t kind = kUIBoxPlain;
    // Set by the holder after loading: the element's "name".
    std::string name;
    std::string param;
    float floatParam = 0.0f;
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    int32_t id = 0;
    TColor4f color;
    int32_t valign = -1;
    int32_t halign = -1;
    std::string style;
    std::string soundMouseEnter = "btnmouseenter";
    std::string soundMouseLeave;
    std::string soundMouseDown = "btnmousedown";
    // A classic window builds a control from the box.
    bool create = true;
    bool allowMouseReaction = true;
    // x and y are the control's centre.
    bool asCenter = false;
    std::vector<TPoint> points;

protected:
    // What every kind takes from a style: size where the box has none, alignment, colour,
    // sounds and the centre flag.
    void ApplyCommonStyle(const TUIStyle& style);
};
