#pragma once
// The settings of a sprite animation described in an INI file: frame numbers, and a
// delay, scale, angle and colour per frame, additive drawing, looping and a start frame.
// The object keeps the settings and a small running state; it neither draws nor advances
// by itself (its owner reads the settings and does both).

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/draw_object.h"
#include "gfx/static_image.h"

class IniSection_t;

class AnimObject2 : public DrawObject {
public:
    // Finished and held until Reset.
    AnimObject2();
    ~AnimObject2() override;

    void Hook() override {}
    void SetScale(float scale) override { mScale = scale; }
    // Running again at the start frame.
    void Reset() override;
    void SetAngle(float radians) override { mSpriteAngle = radians; }
    float GetAngle() const override { return mSpriteAngle; }

    // Reads the file with the INI reader; its "Main" section (with the section that "Sprite"
    // names as the second one) supplies the settings. False when the file does not open.
    virtual bool LoadFromIni(const std::string& fileName);
    // Replaces every setting with the keys of `section`. `second` is the section that the
    // first one names under "Sprite" (null when there is none); the keys are not read from it.
    virtual void LoadSpriteSection(const IniSection_t& section, const IniSection_t* second,
                                   const std::string& fileName);
    virtual bool IsHeld() const { return mHold; }
    virtual bool IsRunning() const { return !IsFinished() && !mHold; }
    virtual void SetSpritePosition(int32_t x, int32_t y) {
        SetSpritePositionF(static_cast<float>(x), static_cast<float>(y));
    }
    virtual void SetSpritePositionF(float x, float y);
    // Subclasses that place something at the sprite position do it here.
    virtual void OnSpritePositionChanged() {}
    virtual void SpriteHookValue(int32_t) {}
    virtual bool SpriteHook() { return IsFinished(); }
    virtual void Finish() { mFinished = true; }
    // Every setting, list and the running state of the other object.
    virtual void CopyFrom(const AnimObject2& other);

    // List readers: `listKey` holds comma-separated values; without any, every entry takes
    // the value of `oneKey`. Integer lists have one entry per frame; float lists as many as
    // the larger of the frame count and the number of listed values.
    static void ReadIntList(const IniSection_t& section, const std::string& listKey, const std::string& oneKey,
                            int32_t def, int32_t frameCount, std::vector<int32_t>& out);
    static void ReadFloatList(const IniSection_t& section, const std::string& listKey, const std::string& oneKey,
                              float def, int32_t frameCount, std::vector<float>& out);

    bool GetDrawAdditive() const { return mDrawAdditive; }
    int32_t GetDeltaAngleStep() const { return mDeltaAngleStep; }
    uint32_t GetStartColor() const { return mStartColor; }
    uint32_t GetEndColor() const { return mEndColor; }
    int32_t GetColorDelay() const { return mColorDelay; }
    int32_t GetStartFrame() const { return mStartFrame; }
    bool GetStayOnLast() const { return mStayOnLast; }
    bool GetNeverEnding() const { return mNeverEnding; }
    float GetSpriteX() const { return mPosX; }
    float GetSpriteY() const { return mPosY; }
    float GetSpriteScale() const { return mScale; }
    int32_t GetCurrentFrame() const { return mCurrentFrame; }
    void SetCurrentFrame(int32_t frame) { mCurrentFrame = frame; }
    int32_t GetFrameCount() const { return mFrameCount; }
    const std::vector<uint32_t>& GetColors() const { return mColors; }
    const std::vector<int32_t>& GetFrames() const { return mFrames; }
    const std::vector<int32_t>& GetFrameDelays() const { return mFrameDelays; }
    const std::vector<float>& GetScales() const { return mScales; }
    // Radians.
    const std::vector<float>& GetAngles() const { return mAngles; }
    StaticImage& GetImage() { return mImage; }
    const StaticImage& GetImage() const { return mImage; }

private:
    bool mDrawAdditive = false;
    int32_t mDeltaAngleStep = 0;
    uint32_t mStartColor = 0;
    uint32_t mEndColor = 0;
    int32_t mColorDelay = 0;
    int32_t mStartFrame = 0;
    bool mStayOnLast = false;
    bool mHold = true;
    float mPosX = 0.0f;
    float mPosY = 0.0f;
    float mSpriteAngle = 0.0f;
    float mScale = 1.0f;
    int32_t mCurrentFrame = 0;
    std::vector<uint32_t> mColors;
    std::vector<int32_t> mFrames;
    std::vector<int32_t> mFrameDelays;
    std::vector<float> mScales;
    std::vector<float> mAngles;
    int32_t mFrameCount = 0;
    bool mNeverEnding = true;
    StaticImage mImage;
};
