/*
 * Fills an animated sprite's settings from the "Main" section of an ini file, copies them between
 * sprites and rewinds the animation. The "Frames" list is read first because its length sizes the
 * per-frame delays, scales, angles and colours. Loading stores the start frame without moving to
 * it, so Reset is what puts the animation there and clears its finished state. Each change of
 * position is followed by a call of the position hook.
 */
#include "gfx/ini_sprite.h"

#include <algorithm>
#include <cstdlib>

#include "core/log.h"
#include "data/ini.h"
#include "data/string_utils.h"

namespace {

constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

std::vector<std::string> SplitValue(const IniSection_t& section, const std::string& key) {
    std::string text;
    section.GetString(key, std::string(), text);
    std::vector<std::string> parts;
    SplitString(text, ',', parts);
    return parts;
}

}  // namespace

// A new sprite counts as finished until Reset, or a copy from a running sprite, clears the flag.
AnimObject2::AnimObject2() { mFinished = true; }

AnimObject2::~AnimObject2() = default;

void AnimObject2::Reset() {
    mCurrentFrame = mStartFrame;
    mHold = false;
    mFinished = false;
}

void AnimObject2::SetSpritePositionF(float x, float y) {
    mPosX = x;
    mPosY = y;
    OnSpritePositionChanged();
}

bool AnimObject2::LoadFromIni(const std::string& fileName) {
    IniFile_t ini;
    if (!ini.Load(fileName, true)) {
        LogPrintf(GetLog(), "AnimObject2 : cannot open %s", fileName.c_str());
        return false;
    }
    const IniSection_t& main = ini.GetSection("Main");
    std::string spriteName;
    main.GetString("Sprite", std::string(), spriteName);
    const IniFile_t::SectionIterator named = ini.FindSection(spriteName);
    // The section points into the local ini object, so LoadSpriteSection must not keep it. The
    // version here ignores both it and the file name. From this point the load succeeds even when
    // keys are missing, since each has a default.
    const IniSection_t* second = IniSectionIteratorEquals(named, ini.SectionsEnd()) ? nullptr : &named->second;
    LoadSpriteSection(main, second, fileName);
    return true;
}

// The result has exactly frameCount entries. Values beyond that are dropped, and frames beyond a
// short list get 0, not the default: "5,7" for four frames gives 5, 7, 0, 0. With no list, the
// single key fills every frame.
void AnimObject2::ReadIntList(const IniSection_t& section, const std::string& listKey, const std::string& oneKey,
                              int32_t def, int32_t frameCount, std::vector<int32_t>& out) {
    const std::vector<std::string> parts = SplitValue(section, listKey);
    out.assign(static_cast<size_t>(std::max(frameCount, 0)), 0);
    if (parts.empty()) {
        std::fill(out.begin(), out.end(), section.GetInt(oneKey, def));
        return;
    }
    const size_t n = std::min(parts.size(), out.size());
    for (size_t i = 0; i < n; ++i) out[i] = ParseLeadingInt(parts[i].c_str());
}

// Unlike the integer version, a list longer than frameCount is kept whole, and frames beyond a
// short list get the default: "2,0.5" for three frames with default 1 gives 2, 0.5, 1.
void AnimObject2::ReadFloatList(const IniSection_t& section, const std::string& listKey, const std::string& oneKey,
                                float def, int32_t frameCount, std::vector<float>& out) {
    const std::vector<std::string> parts = SplitValue(section, listKey);
    out.assign(std::max(static_cast<size_t>(std::max(frameCount, 0)), parts.size()), def);
    if (parts.empty()) {
        std::fill(out.begin(), out.end(), section.GetFloat(oneKey, def));
        return;
    }
    for (size_t i = 0; i < parts.size(); ++i) out[i] = static_cast<float>(ParseLeadingDouble(parts[i].c_str()));
}

void AnimObject2::LoadSpriteSection(const IniSection_t& section, const IniSection_t*, const std::string&) {
    mPosX = section.GetFloat("X", 0.0f);
    mPosY = section.GetFloat("Y", 0.0f);
    mNeverEnding = section.GetInt("NeverEnding", 1) == 1;
    mStayOnLast = section.GetInt("StayOnLast", 0) == 1;

    mFrames.clear();
    for (const std::string& part : SplitValue(section, "Frames")) mFrames.push_back(ParseLeadingInt(part.c_str()));
    mFrameCount = static_cast<int32_t>(mFrames.size());

    ReadIntList(section, "FrameDelays", "FrameDelay", 0, mFrameCount, mFrameDelays);
    ReadFloatList(section, "Scales", "Scale", 1.0f, mFrameCount, mScales);

    if (section.HasKey("RandomAngle")) {
        // This is already in radians, from 0 to just under 6.28, about a full turn, so it takes no
        // part in the conversion of the frame angles below.
        mSpriteAngle = static_cast<float>(std::rand() % 32767) / 32767.0f * 6.28f;
    }

    if (section.HasKey("UseDeltaAngle")) {
        mDeltaAngleStep = section.GetInt("UseDeltaAngle", 1);
        const float first = section.GetFloat("Angle", 0.0f);
        mAngles.assign(static_cast<size_t>(mFrameCount), first);
        // A step of 0 has no direction: every frame keeps the first angle. Without frames
        // there is no angle to give.
        if (mDeltaAngleStep != 0 && mFrameCount > 0) {
            // Only the sign of the step counts; its size does not. Four frames from angle 300 with
            // a positive step advance by 90 and wrap above 360: 300, 30, 120, 210.
            const float delta = (mDeltaAngleStep > 0 ? 1.0f : -1.0f) * (360.0f / static_cast<float>(mFrameCount));
            for (size_t i = 1; i < mAngles.size(); ++i) {
                float angle = mAngles[i - 1] + delta;
                if (angle > 360.0f) angle -= 360.0f;
                mAngles[i] = angle;
            }
        }
    } else {
        ReadFloatList(section, "Angles", "Angle", 0.0f, mFrameCount, mAngles);
    }
    // Both branches above leave degrees, so the conversion must run once, after them.
    for (float& angle : mAngles) angle *= kDegreesToRadians;

    mDrawAdditive = section.GetInt("DrawAdditive", 0) == 1;

    mColors.clear();
    if (section.HasKey("StartColor")) {
        mStartColor = static_cast<uint32_t>(section.GetHex("StartColor", 0));
        mEndColor = static_cast<uint32_t>(section.GetHex("EndColor", 0));
        // This list has three entries whatever the frame count, unlike the per-frame colours in
        // the branches below.
        mColors = {mStartColor, mEndColor, mStartColor};
        mColorDelay = section.GetInt("ColorDelay", 0);
    } else if (!SplitValue(section, "Colors").empty()) {
        // Listed colours are not read: every frame gets colour 0.
        mColors.assign(static_cast<size_t>(mFrameCount), 0u);
    } else {
        const uint32_t colour = static_cast<uint32_t>(section.GetHex("Color", 0));
        // Colour 0, which a missing key also gives, leaves the list empty instead of filling it
        // with zeros.
        if (colour != 0) mColors.assign(static_cast<size_t>(mFrameCount), colour);
    }

    mStartFrame = section.GetInt("StartFrame", 0);
    OnSpritePositionChanged();
}

void AnimObject2::CopyFrom(const AnimObject2& other) {
    // Copying a sprite onto itself changes nothing and does not call the position hook.
    if (&other == this) return;
    mFinished = other.mFinished;
    mVisible = other.mVisible;
    mDrawAdditive = other.mDrawAdditive;
    mDeltaAngleStep = other.mDeltaAngleStep;
    mStartColor = other.mStartColor;
    mEndColor = other.mEndColor;
    mColorDelay = other.mColorDelay;
    mStartFrame = other.mStartFrame;
    mStayOnLast = other.mStayOnLast;
    mHold = other.mHold;
    mPosX = other.mPosX;
    mPosY = other.mPosY;
    // The hook runs before the angle, scale, frames and image are copied, so it can rely only on
    // the fields assigned above.
    OnSpritePositionChanged();
    mSpriteAngle = other.mSpriteAngle;
    mScale = other.mScale;
    mCurrentFrame = other.mCurrentFrame;
    mColors = other.mColors;
    mFrames = other.mFrames;
    mFrameDelays = other.mFrameDelays;
    mScales = other.mScales;
    mAngles = other.mAngles;
    mFrameCount = other.mFrameCount;
    mNeverEnding = other.mNeverEnding;
    mImage = other.mImage;
}
