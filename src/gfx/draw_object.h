#pragma once
// The base of everything drawn or animated. Owners drive it once per frame: Update with
// the elapsed seconds (answers whether it has finished), then Draw with the parent's alpha,
// which multiplies into the object's own.

#include <cstdint>
#include <string>

#include "data/saturate.h"

class DrawObject {
public:
    DrawObject() = default;
    DrawObject(const DrawObject&) = default;
    DrawObject& operator=(const DrawObject&) = default;
    virtual ~DrawObject() = default;

    virtual void SetTag(int32_t tag) { mTag = tag; }
    virtual void Draw(float parentAlpha);
    // Only sprite animations give it a meaning.
    virtual void Hook() {}
    virtual bool Update(float seconds);
    virtual bool IsFinished() const { return mFinished; }
    // Sets the position and the base position; the centre flag matters to images only.
    virtual void SetPosition(float x, float y, bool positionIsCentre);
    // Classes whose layout depends on their size recompute it here.
    virtual void Refresh() {}
    virtual void SetVisible(bool visible) { mVisible = visible; }
    virtual bool IsVisible() const { return mVisible; }
    virtual float GetX() const { return mX; }
    virtual float GetY() const { return mY; }
    virtual void SetScale(float scale) { SetScaleXY(scale, scale); }
    virtual void SetScaleXY(float sx, float sy) {
        mScaleX = sx;
        mScaleY = sy;
    }
    virtual float GetScaleX() const { return mScaleX; }
    virtual float GetScaleY() const { return mScaleY; }
    // Animations restart here.
    virtual void Reset() {}
    virtual void SetAngle(float radians) { mAngle = radians; }
    virtual float GetAngle() const { return mAngle; }
    virtual void SetWidth(int32_t width) { mWidth = static_cast<float>(width); }
    virtual int32_t GetWidth() const { return static_cast<int32_t>(mWidth); }
    virtual void SetHeight(int32_t height) { mHeight = static_cast<float>(height); }
    virtual int32_t GetHeight() const { return static_cast<int32_t>(mHeight); }

    float GetBaseX() const { return mBaseX; }
    float GetBaseY() const { return mBaseY; }
    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    float GetUserValue() const { return mUserValue; }
    void SetUserValue(float value) { mUserValue = value; }
    // Added to the position when an image draws.
    void SetOffset(float x, float y) {
        mOffsetX = x;
        mOffsetY = y;
    }
    float GetOffsetX() const { return mOffsetX; }
    float GetOffsetY() const { return mOffsetY; }
    // The alpha field itself (AlphaStaticImage::SetAlpha also stops its fade).
    void SetAlphaValue(float alpha) { mAlpha = alpha; }
    float GetAlpha() const { return mAlpha; }
    int32_t GetTag() const { return mTag; }
    // Scene objects keep their texture centre here.
    void SetCenter(int32_t x, int32_t y) {
        mCenterX = x;
        mCenterY = y;
    }
    int32_t GetCenterX() const { return mCenterX; }
    int32_t GetCenterY() const { return mCenterY; }

protected:
    float mBaseX = 0.0f;
    float mBaseY = 0.0f;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    bool mFinished = false;
    std::string mName;
    float mUserValue = 0.0f;
    bool mVisible = true;
    float mX = 0.0f;
    float mY = 0.0f;
    float mOffsetX = 0.0f;
    float mOffsetY = 0.0f;
    float mAlpha = 1.0f;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mAngle = 0.0f;
    int32_t mTag = 0;
    int32_t mCenterX = 0;
    int32_t mCenterY = 0;
};
