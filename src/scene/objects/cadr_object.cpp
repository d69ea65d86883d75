/*
 * Runs a frame strip tied to a scene object: loading chooses and sets up the strip, each update
 * advances it and moves it to the object, and activation plays it with its sound. The methods pair
 * a TObject step with the same step on mStrip, which this object owns. Room entry goes through the
 * virtual IsActive and Activate, so the timed subclass changes its effect by overriding them.
 * There mRemaining gates both updating and drawing.
 */
#include "scene/objects/cadr_object.h"

#include <algorithm>

#include "audio/shared_ops.h"
#include "data/buffer.h"
#include "gfx/texture.h"
#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"
#include "scene/scene_paths.h"

namespace {
const char kClockTicking[] = "clockticking";
}  // namespace

void PlaceStrip(TCadrImage& strip, float x, float y) {
    StaticImage& image = strip.GetImage();
    float left = static_cast<float>(CoordinateOf(x));
    float top = static_cast<float>(CoordinateOf(y));
    // A turned strip names the middle of its cell by its position.
    if (image.HasCustomCenter()) {
        const TDrawParams& params = image.GetParams();
        // The distance from the cell's edge to the turning centre is added in drawn pixels, so the
        // corner stays put: with srcX 80, centerX 100 and scale 0.5, left 200 becomes 210.
        left += (params.centerX - params.srcX) * image.GetScaleX();
        top += (params.centerY - params.srcY) * image.GetScaleY();
    }
    image.SetPosition(left, top, false);
}

void LoadStripTexture(TCadrImage& strip) {
    // Taken before the load: only a strip that already had frames gets them laid out again, and
    // without a texture they stay as they are.
    const bool framed = !strip.GetFrames().empty();
    strip.LoadTexture();
    if (!framed || !strip.GetImage().GetTexture()) return;
    strip.BuildFrames(strip.GetFrameCount());
    // The new layout may hold fewer frames, so the frame shown is cut to the last one: frame 7
    // becomes 4 when 5 remain, and an empty strip asks for 0.
    strip.SetFrame(std::min(strip.GetCurrentFrame(), std::max(strip.GetFrameCount() - 1, 0)));
}

TCadrObject::TCadrObject() : mStrip(std::make_unique<TCadrImage>()) { mActive = true; }

TCadrObject::~TCadrObject() = default;

void TCadrObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    // The base loads first because the frame size, scale and position used below belong to it.
    TObject::LoadFromXml(element, textureFolder);
    const std::string anim = SafeAssetName(XmlAttrString(element, "anim", ""), "frame strip");
    const std::string file = XmlAttrBool(element, "udf", true) ? textureFolder + anim : anim;
    // The strip is replaced here, so a pointer taken earlier from GetFrameStrip no longer holds,
    // and strip settings must follow this choice.
    if (XmlAttrBool(element, "timed", false)) {
        auto timed = std::make_unique<TTimeCadrImage>();
        timed->LoadTimes(element);
        mStrip = std::move(timed);
    } else {
        mStrip = std::make_unique<TCadrImage>();
    }
    mStrip->SetStayOnLast(XmlAttrBool(element, "stayonlastcadr", false));
    static const TObjectAttr<TCadrObject> kAttributes[] = {
        {"anim_sound", "", "", &TCadrObject::mAnimSound},
        {"loop", "", -1, &TCadrObject::mLoop},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    mStrip->SetSheetSize(XmlAttrInt(element, "tw", 0), XmlAttrInt(element, "th", 0));
    mStrip->Setup(XmlAttrFloat(element, "speed", 0.0f), file, XmlAttrInt(element, "frames", -1),
                  static_cast<int32_t>(mWidth), static_cast<int32_t>(mHeight), false);
    PlaceStrip(*mStrip, GetScreenX(), GetScreenY());
    mStrip->SetScale(mScaleX);
}

bool TCadrObject::Update(float seconds) {
    TObject::Update(seconds);
    mStrip->Update(seconds);
    // The angle first: it moves the turning centre onto the cell now shown.
    mStrip->SetAngle(mAngle);
    PlaceStrip(*mStrip, GetScreenX(), GetScreenY());
    return false;
}

void TCadrObject::Draw(float alpha) {
    if (!mVisible) return;
    TObject::Draw(alpha);
    mStrip->Draw(mAlpha * alpha);
}

void TCadrObject::SetPosition(float x, float y, bool moveChildren) {
    PlaceStrip(*mStrip, x, y);
    TObject::SetPosition(x, y, moveChildren);
}

void TCadrObject::LoadTextures() {
    TObject::LoadTextures();
    // The flag lives outside this object, so it is changed only around the strip's own load and
    // then set to true, whatever it was before.
    TextureAlphaCopy = !boundsOnly;
    LoadStripTexture(*mStrip);
    TextureAlphaCopy = true;
}

void TCadrObject::UnloadTextures() {
    TObject::UnloadTextures();
    mStrip->GetImage().ReleaseTexture();
}

void TCadrObject::Activate(int32_t n, int32_t x, int32_t y) {
    TObject::Activate(n, x, y);
    mActive = true;
    mStrip->Play(mLoop);
    PlaySoundIfNamed(mAnimSound);
}

void TCadrObject::Deactivate(int32_t n, int32_t x, int32_t y) {
    TObject::Deactivate(n, x, y);
    mActive = false;
    mStrip->Stop();
    StopManagedSound(mAnimSound);
}

void TCadrObject::OnEnterRoom() {
    // A timed strip with 12 of its 30 seconds left is activated again here and gets the full 30
    // back.
    if (IsActive()) Activate(0, 0, 0);
}

void TCadrObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    mStrip->SaveState(buffer);
}

void TCadrObject::RestoreState(TBaseBuffer& buffer) {
    TObject::RestoreState(buffer);
    mStrip->LoadState(buffer);
}

TDoubleHOCadrObject::~TDoubleHOCadrObject() = default;

void TDoubleHOCadrObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TCadrObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TDoubleHOCadrObject> kAttributes[] = {{"time", "", 0.0f, &TDoubleHOCadrObject::mTime}};
    ReadObjectAttributes(element, *this, kAttributes);
}

void TDoubleHOCadrObject::Activate(int32_t n, int32_t x, int32_t y) {
    TCadrObject::Activate(n, x, y);
    mRemaining = mTime;
}

void TDoubleHOCadrObject::Deactivate(int32_t n, int32_t x, int32_t y) {
    TCadrObject::Deactivate(n, x, y);
    mRemaining = 0.0f;
}

bool TDoubleHOCadrObject::Update(float seconds) {
    // The exact test for zero works because the countdown below is cut at 0: 0.01 left and a step
    // of 0.016 gives 0, not -0.006.
    if (mRemaining == 0.0f) return false;
    TCadrObject::Update(seconds);
    mRemaining = std::max(mRemaining - seconds, 0.0f);
    KeepManagedSoundPlaying(kClockTicking);
    return false;
}

void TDoubleHOCadrObject::Draw(float) {
    if (mRemaining <= 0.0f || !mVisible) return;
    TObject::Draw(1.0f);
    mStrip->Draw(mAlpha);
}

void TDoubleHOCadrObject::SaveState(TBaseBuffer& buffer) {
    TCadrObject::SaveState(buffer);
    buffer.WriteFloat(mRemaining);
}

void TDoubleHOCadrObject::RestoreState(TBaseBuffer& buffer) {
    TCadrObject::RestoreState(buffer);
    // A negative stored time would pass the zero test in Update for one more step.
    mRemaining = std::max(buffer.ReadFloat(), 0.0f);
}
