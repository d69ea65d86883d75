#pragma once
// Frame animations whose frames are separate named images, each at its own offset, shown in
// turn for one frame time each, endlessly; and a seconds counter for clocks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/draw_object.h"
#include "gfx/static_image.h"

class TiXmlElement;

class TCadrImage2 : public DrawObject {
public:
    struct Frame {
        std::string imageName;
        StaticImage image;
        int32_t x = 0;
        int32_t y = 0;
        int32_t positionX = 0;
        int32_t positionY = 0;
        bool positionIsCentre = false;
        float angle = 0.0f;
    };

    TCadrImage2();
    ~TCadrImage2() override;

    // Only while playing: the current frame at the alpha factor times the alpha.
    void Draw(float alpha) override;
    // Never finishes by itself: answers false while playing, true when idle.
    bool Update(float seconds) override;
    void SetPosition(float x, float y, bool positionIsCentre) override;
    void SetScaleXY(float sx, float sy) override;
    // Starts (again) from the first frame.
    void Reset() override;
    void SetAngle(float radians) override { mAnimAngle = radians; }
    float GetAngle() const override { return mAnimAngle; }

    // The element's frame time, position, scale, alpha factor, angle and blend, and one frame
    // per "item" child; positions and offsets are kept within the coordinate range. Loading
    // does not start the animation.
    void LoadFromXml(const TiXmlElement* element, bool loadNow);
    void ReloadTextures();
    void ReleaseTextures();
    void SetAdditive(bool additive);
    void DrawItem(Frame& frame, float alpha);

    void SetStayOnLast(bool stay) { mStayOnLast = stay; }
    bool IsPlaying() const { return mPlaying; }
    int32_t GetCurrentFrame() const { return mCurrentFrame; }
    int32_t GetFrameCount() const { return mFrameCount; }
    float GetFrameTime() const { return mFrameTime; }
    void SetFrameTime(float seconds) { mFrameTime = seconds; }
    float GetAlphaFactor() const { return mAlphaFactor; }
    Frame* GetFrame(int32_t index);

private:
    float mAnimAngle = 0.0f;
    float mAlphaFactor = 1.0f;
    bool mPlaying = false;
    float mFrameTime = 0.0f;
    float mTimeInFrame = 0.0f;
    int32_t mCurrentFrame = 0;
    int32_t mFrameCount = 0;
    std::vector<std::unique_ptr<Frame>> mFrames;
    bool mStayOnLast = false;
};

class TTimeCounter;

class TTimeCounterListener {
public:
    virtual ~TTimeCounterListener() = default;
    // False: no further calls.
    virtual bool OnTimeChanged(TTimeCounter* counter) = 0;
};

class TTimeCounter {
public:
    // Grows (or, counting down, shrinks) by the seconds unless stopped, then tells the
    // listener, which stays set only while it answers true.
    void Update(float seconds);
    // Whole seconds of the minute and whole minutes of the hour of the value (toward zero).
    int32_t SecondsPart() const;
    int32_t MinutesPart() const;

    float GetValue() const { return mValue; }
    void SetValue(float seconds) { mValue = seconds; }
    bool IsStopped() const { return mStopped; }
    void SetStopped(bool stopped) { mStopped = stopped; }
    bool IsCountingDown() const { return mCountingDown; }
    void SetCountingDown(bool down) { mCountingDown = down; }
    void SetListener(TTimeCounterListener* listener) { mListener = listener; }
    TTimeCounterListener* GetListener() const { return mListener; }

private:
    // The whole seconds of the value, kept inside the 32-bit range.
    int32_t WholeSeconds() const;

    float mValue = 0.0f;
    bool mStopped = false;
    bool mCountingDown = false;
    TTimeCounterListener* mListener = nullptr;
};
