#pragma once
// Keys of the profile's key and value store and the ids of the tutorial tips. A tip is
// shown at most once per player: once seen, the profile holds the pair (kProfileHelpShown,
// tip id).

inline constexpr const char* kProfileHelpShown = "IHelpShown";

// Board tips.
inline constexpr const char* kTipMoveToPaint = "TipMoveToPaint";
inline constexpr const char* kTipChangeColor = "TipChangeColor";
inline constexpr const char* kTipScaleFit = "TipScaleFit";
inline constexpr const char* kTipUseArrowsToScroll = "TipUseArrowsToScroll";
inline constexpr const char* kTipUseRightMouse = "TipUseRightMouse";
inline constexpr const char* kTipChangeScale = "TipChangeScale";
inline constexpr const char* kTipHint = "TipHint";
inline constexpr const char* kTipChangeBackColor = "TipChangeBackColor";
inline constexpr const char* kTipFillAllToComplete = "TipFillAllToComplete";

// Map tips.
inline constexpr const char* kTipMapClickToPlay = "TipMapClickToPlay";
inline constexpr const char* kTipMapClickToNextStage = "TipMapClickToNextStage";
inline constexpr const char* kTipMapLockedCities = "TipMapLockedCities";
