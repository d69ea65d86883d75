/*
 * Runs a held tool's animation and the effects that applying it sets off. Loading the XML stores
 * names and offsets, and LoadTextures later turns the names into images. ApplyAt starts the finger
 * timer, the glow pulse, the movie and optionally a burst; Update advances them and the two draw
 * passes show their current state. The burst owns its comets and each comet owns its path,
 * follower and sparkles; an effect's Update returning true tells its owner that it can be dropped.
 * Take and Reset cut running effects short.
 */
#include "scene/ghost_catcher_tool.h"

#include <algorithm>
#include <cmath>

#include "data/xml.h"
#include "gfx/move_obj.h"
#include "gfx/particles.h"
#include "gfx/spline_path.h"
#include "scene/scene_paths.h"

namespace {
constexpr float kFingerSeconds = 0.5f;
constexpr float kGlowLegSeconds = 0.3f;
constexpr int32_t kCatchMovieStarts = 10000000;
constexpr int32_t kBurstDrop = 250;
constexpr float kSparkleDecay = 0.03f;
constexpr float kSparkleScale = 2.5f;
constexpr int32_t kSparkleSize = 10;
constexpr int32_t kSparkleFrames = 14;

// Ties an attribute name to the field it fills, so one loop can read all the offsets. The member
// pointers are formed inside LoadFromXml, where the private fields are accessible.
struct TCatcherInt {
    const char* name;
    int32_t TGhostCatcherTool::*field;
};
}  // namespace

// Comets.

TEffectCatchGhost::TEffectCatchGhost(float factor, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 == x2 && y1 == y2) {
        // No path or follower is created here, so the finished flag must be set: it makes Update
        // return before it touches the null follower.
        mFinished = true;
        return;
    }
    // The bend grows with the distance, so long and short flights have the same shape. Over 250
    // pixels, factor 1 gives 250 and factor -1 gives -250, which bends the other way.
    const float distance = std::hypot(static_cast<float>(x2 - x1), static_cast<float>(y2 - y1));
    mPath.reset(MakeArcPath(x1, y1, x2, y2, factor * distance));
    // One path length a second.
    mFollower = std::make_unique<MoveObj_t>(mPath->totalLength, mPath.get());
}

TEffectCatchGhost::~TEffectCatchGhost() {
    // The follower was given a raw pointer to the path, so it goes first.
    mFollower.reset();
    mPath.reset();
}

bool TEffectCatchGhost::Update(float seconds) {
    if (mFinished) return true;
    mFollower->Update(seconds);
    // Arrival is read after the follower has moved, so no sparkle is added on the tick that
    // reaches the end. From then on the trail only shrinks.
    const bool arrived = mFollower->IsAtEnd();
    for (auto& sparkle : mSparkles) sparkle->Update(seconds);
    mSparkles.erase(std::remove_if(mSparkles.begin(), mSparkles.end(), [](const auto& s) { return s->IsFinished(); }),
                    mSparkles.end());
    if (!arrived) {
        // One sparkle is born per call, whatever the time step, at the follower's new position. It
        // joins the list after the ageing pass, so it is first aged on the next call.
        auto sparkle = std::make_unique<Particle>(mFollower->GetX(), mFollower->GetY(), 0.0f,
                                                  "textures/effect/sparklegreen", 0, 0, kSparkleSize, kSparkleSize);
        sparkle->SetFrames(kSparkleFrames, 1);
        sparkle->SetAdditive(true);
        sparkle->SetParticleScale(kSparkleScale);
        sparkle->SetPositionIsCentre(true);
        sparkle->SetLifeDecay(kSparkleDecay);
        mSparkles.push_back(std::move(sparkle));
    }
    mFinished = arrived && mSparkles.empty();
    return mFinished;
}

void TEffectCatchGhost::Draw() {
    for (auto& sparkle : mSparkles) sparkle->Draw(1.0f);
}

// Each offset shifts both ends alike, so all comets fly equally far. A burst from (400, 100) to
// (400, 350) has comets starting at y 110, 130 and 150 and ending at 360, 380 and 400, once for
// each bend.
TEffectCatchGhostFull::TEffectCatchGhostFull(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    for (float factor : {1.0f, -1.0f}) {
        for (int32_t offset : {10, 30, 50}) {
            mComets.push_back(std::make_unique<TEffectCatchGhost>(factor, x1, y1 + offset, x2, y2 + offset));
        }
    }
}

TEffectCatchGhostFull::~TEffectCatchGhostFull() = default;

bool TEffectCatchGhostFull::Update(float seconds) {
    for (auto& comet : mComets) comet->Update(seconds);
    // Finished comets are removed only after the loop, which keeps its iteration valid. The burst
    // is done when the last one has gone.
    mComets.erase(std::remove_if(mComets.begin(), mComets.end(), [](const auto& c) { return c->IsFinished(); }),
                  mComets.end());
    mFinished = mComets.empty();
    return mFinished;
}

void TEffectCatchGhostFull::Draw() {
    for (auto& comet : mComets) comet->Draw();
}

// The tool.

TGhostCatcherTool::TGhostCatcherTool() { mFingerTween.SetValue(0.0f); }

TGhostCatcherTool::~TGhostCatcherTool() = default;

void TGhostCatcherTool::LoadFromXml(const TiXmlElement* e) {
    TTool::LoadFromXml(e);
    const std::string folder = ToolImageFolder(e);
    // A missing attribute gives an empty path rather than the bare folder, and LoadTextures skips
    // empty paths.
    auto path = [&](const char* name) {
        const std::string image = XmlAttrString(e, name, "");
        return image.empty() ? std::string() : SafeAssetName(folder + image, "ghost catcher image");
    };
    mShapePath = path("shape");
    mTargetPath = path("target");
    mFingerPath = path("finger");
    mGlowPath = path("glow");
    static const TCatcherInt kOffsets[] = {
        {"fingerx", &TGhostCatcherTool::mFingerX}, {"fingery", &TGhostCatcherTool::mFingerY},
        {"eyex", &TGhostCatcherTool::mEyeX},       {"eyey", &TGhostCatcherTool::mEyeY},
        {"glowx", &TGhostCatcherTool::mGlowX},     {"glowy", &TGhostCatcherTool::mGlowY},
    };
    for (const TCatcherInt& a : kOffsets) this->*a.field = XmlAttrInt(e, a.name, 0);
    mFinger.SetPosition(static_cast<float>(mFingerX), static_cast<float>(mFingerY), false);
    // Cleared first, so that loading again replaces the eyes instead of adding to them.
    mEyes.clear();
    std::vector<const TiXmlElement*> eyes;
    XmlChildElements(e, "eye", eyes);
    for (const TiXmlElement* element : eyes) {
        auto eye = std::make_unique<TGhostCatcherEye>();
        const std::string name = XmlAttrString(element, "name", "");
        eye->image.SetTextureName(SafeAssetName(folder.empty() ? name : folder + name, "ghost catcher eye"));
        eye->x = XmlAttrInt(element, "x", 0);
        eye->y = XmlAttrInt(element, "y", 0);
        mEyes.push_back(std::move(eye));
    }
    const std::string video = XmlAttrString(e, "video", "");
    mCatchMovie.SetImageName(SafeAssetName(folder.empty() ? video : folder + video, "ghost catcher movie"));
    mCatchMovie.withAlpha = true;
    mCatchMovie.stretch = false;
    mCatchMovie.maxCountActive = kCatchMovieStarts;
    mRunEffect = XmlAttrBool(e, "runeffect", false);
}

void TGhostCatcherTool::CloseCatchMovie() {
    mCatchMovie.CloseMovie();
    mCatchMovie.OnMovieEnd();
}

// Replacing the oscillator drops both its running pulse and its two-leg setting, which is why
// ApplyAt sets that again. The alpha is zeroed directly so the glow vanishes without waiting for
// the next Update.
void TGhostCatcherTool::ParkGlow() {
    mGlowPulse = TValueOscillator();
    mGlow.SetAlphaValue(0.0f);
}

void TGhostCatcherTool::Reset() {
    TTool::Reset();
    mTargetAlpha = 0.0f;
    mFingerHidden = 0;
    ParkGlow();
    mCatchBurst.reset();
    CloseCatchMovie();
}

// A fresh tween discards a finger countdown still running from an earlier catch. The target's
// alpha and the eye count are left as they were.
void TGhostCatcherTool::Take() {
    mCatchBurst.reset();
    mFinger.SetVisible(true);
    mFingerHidden = 0;
    mFingerTween = TTween();
    mFingerTween.SetValue(0.0f);
    ParkGlow();
    CloseCatchMovie();
}

void TGhostCatcherTool::ApplyAt(int32_t x, int32_t y) {
    TTool::Apply();
    // Serves as a timer: Update acts on the tween's completion, not on its value.
    mFingerTween.Start(0.0f, 1.0f, kFingerSeconds, true);
    mGlowPulse.stopAfterTwoLegs = true;
    mGlowPulse.Start(0.0f, 1.0f, 0.0f, kGlowLegSeconds);
    mFinger.SetVisible(false);
    mFingerHidden = 1;
    // Far beyond the full mark of 1, so the target becomes transparent and the eye count reaches
    // its maximum.
    SetProgress(10000.0f);
    if (mRunEffect) StartCatchBurst(x, y);
    // The old movie is closed and unloaded before Activate, so a second catch during playback
    // starts afresh.
    CloseCatchMovie();
    mCatchMovie.UnloadTextures();
    if (mCatchMovie.GetImageName().empty()) return;
    mCatchMovie.Activate(0, 0, 0);
    // The picture size is asked for only after Activate, since the textures were unloaded just
    // above. A picture 200 wide applied at x 300 is placed at 200.
    mCatchMovie.SetPosition(static_cast<float>(x - mCatchMovie.PictureWidth() / 2),
                            static_cast<float>(y - mCatchMovie.PictureHeight() / 2), false);
}

// Only the upper end is capped, so p should be 0 or more. With five eyes and p 0.5, the target
// alpha is 0.5 and lit is 2.5, which truncates to 2 eyes.
void TGhostCatcherTool::SetProgress(float p) {
    mTargetAlpha = 1.0f - std::min(1.0f, p);
    const int32_t count = static_cast<int32_t>(mEyes.size());
    const float lit = static_cast<float>(count) * p;
    mEyesShown = lit >= static_cast<float>(count) ? count : static_cast<int32_t>(lit);
}

void TGhostCatcherTool::StartCatchBurst(int32_t x, int32_t y) {
    // Assigning a new burst destroys one still in flight, so at most one exists.
    mCatchBurst = std::make_unique<TEffectCatchGhostFull>(x, y, x, y + kBurstDrop);
}

void TGhostCatcherTool::Update(float seconds) {
    TTool::Update(seconds);
    // The tween advances only while the finger is hidden; its completion shows the finger and
    // stops the timer.
    if (mFingerHidden != 0 && mFingerTween.Update(seconds)) {
        mFinger.SetVisible(true);
        mFingerHidden = 0;
    }
    mGlowPulse.Update(seconds);
    mGlow.SetAlphaValue(mGlowPulse.GetValue());
    if (mCatchBurst && mCatchBurst->Update(seconds)) mCatchBurst.reset();
    mCatchMovie.Update(seconds);
}

// The movie and burst are drawn first, beneath the rest, and ignore x and y: they stay at the
// click point while the tool follows the pointer. The target sits at the pointer plus the hot
// spot, the same point ObjectAt tests.
void TGhostCatcherTool::DrawPass1(int32_t x, int32_t y, int32_t a, int32_t b) {
    mCatchMovie.Draw(1.0f);
    if (mCatchBurst) mCatchBurst->Draw();
    TTool::DrawPass1(x, y, a, b);
    const TPoint hot = GetHotSpot();
    mTarget.SetPosition(static_cast<float>(x + hot.x), static_cast<float>(y + hot.y), false);
    mTarget.SetAlphaValue(mTargetAlpha);
    mTarget.Draw(1.0f);
}

void TGhostCatcherTool::DrawPass2(int32_t x, int32_t y, int32_t a, int32_t b) {
    TTool::DrawPass2(x, y, a, b);
    mFinger.SetPosition(static_cast<float>(x + mFingerX), static_cast<float>(y + mFingerY), false);
    if (mFinger.IsVisible()) mFinger.Draw(1.0f);
    mGlow.SetPosition(static_cast<float>(x + mGlowX), static_cast<float>(y + mGlowY), false);
    mGlow.Draw(1.0f);
    // The count picks a single image: at 3 only the third eye is drawn, not the first three. The
    // range check skips 0 and a count left over from a longer list.
    if (mEyesShown >= 1 && mEyesShown <= static_cast<int32_t>(mEyes.size())) {
        TGhostCatcherEye& eye = *mEyes[static_cast<size_t>(mEyesShown - 1)];
        eye.image.SetPosition(static_cast<float>(mEyeX + eye.x + x), static_cast<float>(mEyeY + eye.y + y), false);
        eye.image.Draw(1.0f);
    }
}

void TGhostCatcherTool::LoadTextures() {
    TTool::LoadTextures();
    const std::pair<StaticImage*, const std::string*> images[] = {
        {&mShape, &mShapePath}, {&mTarget, &mTargetPath}, {&mFinger, &mFingerPath}, {&mGlow, &mGlowPath}};
    for (const auto& [image, path] : images) {
        // Images that already have a texture are skipped, so calling this again does not reload
        // them.
        if (!path->empty() && !image->GetTexture()) image->Load(*path);
    }
    for (auto& eye : mEyes) {
        if (!eye->image.GetTextureName().empty() && !eye->image.GetTexture()) eye->image.Load(eye->image.GetTextureName());
    }
    if (!mCatchMovie.GetImageName().empty()) mCatchMovie.LoadTextures();
}

// The path strings are kept, so a later LoadTextures can bring the four tool images back without
// reading the XML again.
void TGhostCatcherTool::UnloadTextures() {
    TTool::UnloadTextures();
    for (StaticImage* image : {&mShape, &mTarget, &mFinger, &mGlow}) image->ReleaseTexture();
    for (auto& eye : mEyes) eye->image.ReleaseTexture();
    mCatchMovie.UnloadTextures();
}
