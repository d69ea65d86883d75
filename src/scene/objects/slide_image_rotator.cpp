/*
 * Shows one picture of a strip by moving a source rectangle, mWindow, over it; a turn changes only
 * the rectangle's y. Turn picks the next index and starts a tween, and Update copies the tween's
 * value into the window until it finishes, then calls the listener. Changes to mWindow reach the
 * strip only through ApplyWindow.
 */
#include "scene/objects/slide_image_rotator.h"

#include "data/buffer.h"
#include "data/saturate.h"
#include "data/xml.h"
#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"

void TSlideImageRotator::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TSlideImageRotator> kAttributes[] = {
        {"rtime", "", 0.15f, &TSlideImageRotator::mTurnTime},
        {"num_of_images", "", 0, &TSlideImageRotator::mCount},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    mStrip = StaticImage();
    ReadImageElement(textureFolder, element != nullptr ? element->FirstChildElement("img") : nullptr, mStrip,
                      "wheel strip");
    for (int32_t& v : mWindow) v = 0;
    XmlAttrInt4(mWindow, ".", element, "vis_rect");
    mTween = TTween();
    mTurning = false;
    mIndex = 0;
    // Comes last because it needs mCount and the window height. An index out of range leaves
    // mIndex at 0 and the window as "vis_rect" gave it.
    SetImageIndex(XmlAttrInt(element, "cur_image", 0));
}

void TSlideImageRotator::ApplyWindow() {
    mStrip.GetParams().SetSourceRect(static_cast<float>(mWindow[0]), static_cast<float>(mWindow[1]),
                                     static_cast<float>(mWindow[2]), static_cast<float>(mWindow[3]));
}

void TSlideImageRotator::SetImageIndex(int32_t n) {
    if (n < 0 || n >= mCount) return;
    mIndex = n;
    // With a height of 40, picture 2 starts at y 80. The product is formed in 64 bits so that it
    // cannot overflow before it is clamped.
    mWindow[1] = ClampCoordinate(static_cast<int64_t>(n) * mWindow[3]);
    ApplyWindow();
}

void TSlideImageRotator::LoadTextures() {
    TObject::LoadTextures();
    LoadImageTexture(mStrip);
    ApplyWindow();
}

void TSlideImageRotator::UnloadTextures() {
    TObject::UnloadTextures();
    mStrip.ReleaseTexture();
}

bool TSlideImageRotator::OnClick(TSceneMouseEvent& event) {
    if (!TObject::OnClick(event)) return false;
    Turn();
    return true;
}

void TSlideImageRotator::Turn() {
    if (mTurning) return;
    const float y = static_cast<float>(mWindow[1]);
    if (mIndex + 1 < mCount) {
        ++mIndex;
        mTween.Start(y, y + static_cast<float>(mWindow[3]), mTurnTime, true);
    } else {
        mIndex = 0;
        // Ten pictures at 0.15 seconds each rewind in 10 * 0.15 / 3 = 0.5 seconds.
        mTween.Start(y, 0.0f, static_cast<float>(mCount) * mTurnTime / 3.0f, true);
    }
    mTurning = true;
}

bool TSlideImageRotator::Update(float seconds) {
    TObject::Update(seconds);
    // A turn whose window does not move (a strip of one picture) ends at the next step.
    if (!mTurning) return false;
    mTween.Update(seconds);
    mWindow[1] = CoordinateOf(mTween.value);
    ApplyWindow();
    if (mTween.finished) {
        // Cleared before the call, so IsTurning is already false when the listener runs.
        mTurning = false;
        if (mListener != nullptr) mListener->OnTurned();
    }
    return false;
}

void TSlideImageRotator::Draw(float) {
    TObject::Draw(1.0f);
    if (mVisible) mStrip.Draw(mAlpha);
}

void TSlideImageRotator::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    mTween.SaveState(buffer);
    // A y of -5 is stored as 65531 and comes back as -5; the record can hold values from -32768 to
    // 32767.
    for (const int32_t v : mWindow) buffer.WriteU16(static_cast<uint32_t>(v) & 0xFFFF);
    buffer.WriteU16(static_cast<uint32_t>(mIndex) & 0xFFFF);
    buffer.WriteByte(mTurning ? 1 : 0);
}

void TSlideImageRotator::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    mTween.LoadState(buffer);
    // Written as their low 16 bits: read back signed, as a window left of or above the
    // strip has them.
    for (int32_t& v : mWindow) v = static_cast<int16_t>(buffer.ReadU16());
    const int32_t index = buffer.ReadU16();
    // ReadU16 cannot give a negative index, so the upper bound is the only check needed.
    if (index < mCount) mIndex = index;
    mTurning = buffer.ReadByte() != 0;
}
