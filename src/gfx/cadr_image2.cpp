/*
 * Plays an animation whose frames are separate images, each with its own offset, and also provides
 * a counter of seconds that runs up or down. LoadFromXml builds the frames and then copies the
 * common position, scale and blend mode into them; Update picks the current frame and Draw paints
 * that one alone. Both do nothing while the animation is not playing, and Reset starts it from the
 * first frame. The counter is independent of the animation and reports each change to its
 * listener.
 */
#include "gfx/cadr_image2.h"

#include <cmath>

#include "data/xml.h"
#include "gfx/draw_params.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

TCadrImage2::TCadrImage2() = default;

TCadrImage2::~TCadrImage2() = default;

TCadrImage2::Frame* TCadrImage2::GetFrame(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= mFrames.size()) return nullptr;
    return mFrames[static_cast<size_t>(index)].get();
}

void TCadrImage2::LoadFromXml(const TiXmlElement* element, bool loadNow) {
    if (element == nullptr) return;
    mFrameTime = XmlAttrFloat(element, "time", 0.2f);
    const int32_t x = XmlAttrInt(element, "x", 0);
    const int32_t y = XmlAttrInt(element, "y", 0);
    const float scaleX = XmlAttrFloat(element, "scalex", 1.0f, kXmlFactors);
    const float scaleY = XmlAttrFloat(element, "scaley", 1.0f, kXmlFactors);
    mAlphaFactor = XmlAttrFloat(element, "a", 1.0f);
    mAnimAngle = XmlAttrFloat(element, "angle", 0.0f) * kDegreesToRadians;
    const bool additive = XmlAttrBool(element, "additive", false);

    // A repeated load replaces the frames, so pointers obtained from GetFrame before it must not
    // be used afterwards.
    mFrames.clear();
    std::vector<const TiXmlElement*> items;
    XmlChildElements(element, "item", items);
    for (const TiXmlElement* item : items) {
        auto frame = std::make_unique<Frame>();
        frame->imageName = XmlAttrString(item, "name", "");
        frame->image.SetTextureName(frame->imageName);
        frame->x = XmlAttrInt(item, "x", 0);
        frame->y = XmlAttrInt(item, "y", 0);
        mFrames.push_back(std::move(frame));
    }
    mFrameCount = static_cast<int32_t>(mFrames.size());
    mCurrentFrame = 0;
    mTimeInFrame = 0.0f;

    if (loadNow) ReloadTextures();
    // These setters write into the frames that exist at the time of the call, so they must follow
    // the loop that creates them.
    SetPosition(static_cast<float>(x), static_cast<float>(y), false);
    SetScaleXY(scaleX, scaleY);
    SetAdditive(additive);
}

void TCadrImage2::ReloadTextures() {
    // The name kept in each frame lets the textures be loaded again after ReleaseTextures.
    for (auto& frame : mFrames) frame->image.Load(frame->imageName);
}

void TCadrImage2::ReleaseTextures() {
    for (auto& frame : mFrames) frame->image.ReleaseTexture();
}

void TCadrImage2::SetAdditive(bool additive) {
    for (auto& frame : mFrames) frame->image.GetParams().blendMode = additive ? kBlendAdd : kBlendAlpha;
}

void TCadrImage2::SetPosition(float x, float y, bool positionIsCentre) {
    DrawObject::SetPosition(x, y, positionIsCentre);
    for (auto& frame : mFrames) {
        frame->positionX = CoordinateOf(x);
        frame->positionY = CoordinateOf(y);
        frame->positionIsCentre = positionIsCentre;
    }
}

void TCadrImage2::SetScaleXY(float sx, float sy) {
    DrawObject::SetScaleXY(sx, sy);
    for (auto& frame : mFrames) frame->image.SetScaleXY(sx, sy);
}

void TCadrImage2::Reset() {
    mTimeInFrame = 0.0f;
    mCurrentFrame = 0;
    mPlaying = true;
}

void TCadrImage2::DrawItem(Frame& frame, float alpha) {
    frame.image.SetAngle(frame.angle);
    // The item's offset is added to the animation's position: an item with x 12 in an animation at
    // 100 is drawn at 112.
    frame.image.SetPosition(static_cast<float>(frame.positionX + frame.x),
                            static_cast<float>(frame.positionY + frame.y), frame.positionIsCentre);
    frame.image.Draw(alpha);
}

void TCadrImage2::Draw(float alpha) {
    if (!mPlaying) return;
    Frame* frame = GetFrame(mCurrentFrame);
    if (frame != nullptr) DrawItem(*frame, mAlphaFactor * alpha);
}

bool TCadrImage2::Update(float seconds) {
    if (!mPlaying) return true;
    mTimeInFrame += seconds;
    if (!(mFrameTime > mTimeInFrame)) {
        ++mCurrentFrame;
        mTimeInFrame = 0.0f;
        // With 4 frames the index 4 goes back to 3 when the last frame is to stay, otherwise to 0.
        // Playing stays on in both cases, and an empty list gives 0, for which GetFrame returns
        // null.
        if (mCurrentFrame >= mFrameCount) mCurrentFrame = mStayOnLast && mFrameCount > 0 ? mFrameCount - 1 : 0;
    }
    Frame* frame = GetFrame(mCurrentFrame);
    // The common angle reaches a frame here, while it is the current one; DrawItem passes it on to
    // the image.
    if (frame != nullptr) frame->angle = mAnimAngle;
    return false;
}

void TTimeCounter::Update(float seconds) {
    if (mStopped) return;
    if (mCountingDown) {
        mValue -= seconds;
    } else {
        mValue += seconds;
    }
    // A listener that answers false is dropped and hears of no further changes.
    TTimeCounterListener* listener = mListener;
    // A listener that set another one while it was called keeps that one.
    if (listener != nullptr && !listener->OnTimeChanged(this) && mListener == listener) mListener = nullptr;
}

int32_t TTimeCounter::WholeSeconds() const {
    if (std::isnan(mValue)) return 0;
    // Converting a float outside the integer's range is undefined, hence the limits: 2147483520 is
    // the largest float below 2^31. Values in between are cut towards 0, so 59.9 gives 59.
    if (mValue >= 2147483520.0f) return 2147483520;
    if (mValue <= -2147483520.0f) return -2147483520;
    return static_cast<int32_t>(mValue);
}

// The sign is kept: 125 seconds give 5, -65 give -5.
int32_t TTimeCounter::SecondsPart() const { return WholeSeconds() % 60; }

// Full hours drop out: 3725 seconds are 62 minutes, which gives 2.
int32_t TTimeCounter::MinutesPart() const { return (WholeSeconds() / 60) % 60; }
