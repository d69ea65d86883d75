/*
 * Shows the finished picture and then hands out its stars one by one. LoadFromXml builds
 * everything once: it picks the controls for the preview type, renders the board's picture into
 * one of them and fills the star lists. OnArrived then starts the reveal, which Update paces with
 * a timer and RevealStar carries out. The star vectors grow together in BuildStars, so one index
 * reaches a star's label, shape, image, place and earned flag. The reveal counts earned stars
 * only, and EarnedStar turns that count into such an index.
 */
#include "screens/level_complete_window.h"

#include <algorithm>

#include "audio/shared_ops.h"
#include "game/board_mahjong.h"
#include "game/effect_change3_one.h"
#include "game/level_info.h"
#include "game/mosaic_star.h"
#include "game/user_info.h"
#include "screens/screen_controls.h"
#include "ui/my_button.h"
#include "ui/my_image.h"
#include "ui/simple_text_image.h"
#include "ui/ui_info_holder.h"
#include "ui/ui_text_boxes.h"

namespace {

constexpr const char* kStarTexture = "textures/gui/levelcomplete/star";
constexpr const char* kStarShapeTexture = "textures/gui/levelcomplete/starshape";
// Star groups a level has: one per difficulty preset.
constexpr int32_t kStarPresets = 4;

// Preview type 0, 1 and any other: the picture, its background and its frame, and the
// background's and the frame's textures.
struct TSizeClass {
    const char* picture;
    const char* back;
    const char* frame;
    const char* backTexture;
    const char* frameTexture;
};
constexpr TSizeClass kSizeClasses[] = {
    {"image", "imageback", "imageframe", "textures/gui/levelcomplete/frameback", "textures/gui/levelcomplete/frame"},
    {"imagebig", "imagebackbig", "imageframebig", "textures/gui/levelcomplete/framebackbig",
     "textures/gui/levelcomplete/framebig"},
    {"imagebig15", "imagebackbig15", "imageframebig15", "textures/gui/levelcomplete/framebackbig15",
     "textures/gui/levelcomplete/framebig15"},
};

// Any value but 0 and 1, a negative one included, takes the third entry, so the index stays inside
// the table.
const TSizeClass& SizeClassOf(int32_t previewType) {
    return kSizeClasses[previewType == 0 ? 0 : previewType == 1 ? 1 : 2];
}

}  // namespace

TLevelCompleteWindow::TLevelCompleteWindow(const TLevelResult& result, const TLevelInfoMosaic* level,
                                           const TLevelStats* stats, TFlyWindowListener* listener)
    : TFlyWindow(listener, "ui/levelcomplete.xml"), mResult(result), mLevel(level), mStats(stats) {
    mId = kLevelCompleteId;
    mFinished = false;
    // The window never acts on it.
    mResult.newBest = 0;
}

TLevelCompleteWindow::~TLevelCompleteWindow() {
    // The control shares the texture of mRenderTarget. That member is destroyed before the base
    // class part of the window, so the control has to let go of the texture here.
    if (mPicture != nullptr) mPicture->GetMainImage().ReleaseTexture();
    mRings.Clear();
}

void TLevelCompleteWindow::LoadFromXml(const std::string& path, bool loadFile) {
    // The base class goes first: the lookups below search the controls it creates from the
    // description.
    TFlyWindow::LoadFromXml(path, loadFile);
    mId = kLevelCompleteId;
    mNextLevel = FindControl<TMyButton>(*this, "nextlevel");
    mMainMenu = FindControl<TMyButton>(*this, "mainmenu");
    mRepeat = FindControl<TMyButton>(*this, "repeat");
    mRevealInterval = 0.5f;
    mRevealState = kRevealWaiting;
    mNextStar = 0;
    mRevealTimer = 0.0f;
    // This sets mPicture, which RenderPicture needs, so the two calls can't change places.
    ShowSizeClass();
    RenderPicture();
    BuildStars();
}

void TLevelCompleteWindow::ShowSizeClass() {
    for (int32_t type = 0; type < 3; ++type) {
        const TSizeClass& names = kSizeClasses[type];
        // Type 1, for example, shows "imagebig", "imagebackbig" and "imageframebig" and hides the
        // other six.
        for (const char* name : {names.picture, names.back, names.frame}) SetChildVisible(name, mResult.previewType == type);
    }
    const TSizeClass& chosen = SizeClassOf(mResult.previewType);
    if (auto* back = FindControl<TMyImage>(*this, chosen.back)) back->SetImage(chosen.backTexture);
    if (auto* frame = FindControl<TMyImage>(*this, chosen.frame)) frame->SetImage(chosen.frameTexture);
    mPicture = FindControl<TMyImage>(*this, chosen.picture);
}

void TLevelCompleteWindow::RenderPicture() {
    // Without a picture control or a board nothing is rendered, and the rest of the window still
    // works.
    if (mPicture == nullptr || !BoardExists()) return;
    mPicture->SetDrawMode(kImageFit);
    // The texture is made at the control's own size and kept in mRenderTarget; the control only
    // shares it, so the target must live as long as the control shows it.
    GetBoard()->GetPicture().RenderToTexture(&mRenderTarget, mPicture->GetWidth(), mPicture->GetHeight());
    mPicture->GetMainImage().ShareTexture(mRenderTarget);
}

void TLevelCompleteWindow::BuildStars() {
    // With no level or no star groups the lists stay empty. EarnedStar then answers 0, which
    // equals the size, and Update reveals nothing.
    if (mLevel == nullptr || mLevel->starGroups.empty()) return;
    int32_t preset = GetUserInfo()->GetDifficultyPreset();
    // A preset outside 0 to 3 would name a group that does not exist, so the first group is used
    // instead.
    if (preset < 0 || preset >= kStarPresets) preset = 0;
    const TUIBaseBox* place = mHolder != nullptr ? mHolder->FindBox("stars") : nullptr;
    const TUIImageText* labelBox = mHolder != nullptr ? dynamic_cast<const TUIImageText*>(mHolder->FindBox("starlabel")) : nullptr;
    const int32_t x = place != nullptr ? place->x : 0;
    const int32_t y = place != nullptr ? place->y : 0;
    const int32_t step = place != nullptr ? place->h : 0;
    const int32_t labelWidth = place != nullptr ? place->w : 0;
    for (const std::string& name : mLevel->GetStarGroup(preset)) {
        // A name the registry does not know has no star to show.
        const TMosaicStar* star = FindStar(name);
        if (star == nullptr) continue;
        // The step is multiplied by the stars placed so far, not by the place in the level's list,
        // so a skipped name leaves no gap. With y 100 and step 40 the third star placed is at 100
        // + 40 * 2 = 180.
        const TPoint middle{x, y + step * static_cast<int32_t>(mStarPlaces.size())};
        mStarPlaces.push_back(middle);
        auto shape = std::make_unique<StaticImage>();
        shape->Load(kStarShapeTexture);
        mStarShapes.push_back(std::move(shape));
        auto image = std::make_unique<StaticImage>();
        image->Load(kStarTexture);
        image->SetVisible(false);
        mStarImages.push_back(std::move(image));
        // Every label takes the look of the "starlabel" box and stands right of its star.
        TSimpleTextImage* label = labelBox != nullptr
                                      ? CreateTextFromBox(labelBox, this)
                                      : static_cast<TSimpleTextImage*>(AddChild(std::make_unique<TSimpleTextImage>()));
        label->SetName("starlabel" + std::to_string(mStarLabels.size()));
        // The label begins 8 past the star's half step and is as high as the step, which centres
        // it on the star. A middle of (50, 100) and a step of 40 give a left edge of 78 and a top
        // of 80.
        label->SetRect(middle.x + step / 2 + 8, middle.y - step / 2, labelWidth, step);
        // Without statistics the text is made from default ones, while the line after next counts
        // the star as earned.
        label->SetTextW(star->GetText(mStats != nullptr ? *mStats : TLevelStats()));
        mStarLabels.push_back(label);
        mStarEarned.push_back(mStats == nullptr || star->IsEarned(*mStats));
    }
}

size_t TLevelCompleteWindow::EarnedStar(int32_t n) const {
    for (size_t i = 0; i < mStarEarned.size(); ++i) {
        // The count goes down at earned stars only, because && skips n-- for the others. With
        // flags {true, false, true} and n = 1, star 0 lowers n to 0, star 1 is passed over and 2
        // is returned; n = 2 finds nothing and gives 3, the size.
        if (mStarEarned[i] && n-- == 0) return i;
    }
    return mStarEarned.size();
}

float TLevelCompleteWindow::StarX(size_t index) const { return static_cast<float>(mStarPlaces[index].x + mX); }

float TLevelCompleteWindow::StarY(size_t index) const { return static_cast<float>(mStarPlaces[index].y + mY); }

void TLevelCompleteWindow::OnArrived(TFlyWindow*, int32_t) {
    // Until this call the state is kRevealWaiting and Update reveals nothing, so no star appears
    // during the flight in. A level not completed goes straight to kRevealNone.
    mRevealState = mResult.completed != 0 ? kRevealRunning : kRevealNone;
}

void TLevelCompleteWindow::OnFlyOutStarted(TFlyWindow*, int32_t) { mRings.Clear(); }

void TLevelCompleteWindow::RevealStar() {
    // The index is used unchecked below; Update calls this only after testing that it lies inside
    // the list.
    const size_t index = EarnedStar(mNextStar);
    mStarImages[index]->SetVisible(true);
    const struct {
        float duration;
        float scale;
    } rings[] = {{1.5f, 1.5f}, {1.7f, 2.0f}};
    for (const auto& ring : rings) {
        auto* effect = new EffectChange3One(StarX(index), StarY(index), ring.duration, ring.scale, 0.7f, false);
        effect->SetImage(kStarTexture);
        // The ring remembers its star, so that Update can put it back on that star's middle when
        // the window moves.
        effect->starIndex = static_cast<int32_t>(index);
        effect->repeatCount = EffectChange3One::kEndless;
        mRings.Add(0.0f, effect);
    }
    PlaySoundIfNamed("gotstar");
    ++mNextStar;
    // The timer starts at 0, so the first star comes without delay and each later one waits for
    // this interval, half a second.
    mRevealTimer = mRevealInterval;
    // mNextStar has already been raised: with 3 stars earned, the third call makes it 3 and ends
    // the reveal.
    if (mNextStar >= mResult.starsEarned) mRevealState = kRevealDone;
}

bool TLevelCompleteWindow::Update(float seconds) {
    const bool done = TFlyWindow::Update(seconds);
    // Flying out, the stars not yet shown stay hidden.
    if (mFinished || mState == kFlyOut) return done;
    if (mRevealState == kRevealRunning) {
        if (mRevealTimer > 0.0f) mRevealTimer -= seconds;
        // The result's star count and the flags built from the statistics are separate sources. If
        // the count is larger than the number of flagged stars, EarnedStar returns the list's size
        // and the last test keeps RevealStar from indexing past the end.
        if (mResult.completed != 0 && mNextStar < mResult.starsEarned && mRevealTimer <= 0.0f &&
            EarnedStar(mNextStar) < mStarImages.size()) {
            RevealStar();
        }
    }
    mRings.Update(seconds);
    for (size_t i = 0; i < mRings.Size(); ++i) {
        // The cast holds because RevealStar is the only place that adds to mRings, and it adds
        // nothing but this type. Code that adds another drawable must change this loop too.
        auto* ring = static_cast<EffectChange3One*>(mRings.GetItem(i).drawable);
        const size_t star = static_cast<size_t>(ring->starIndex);
        if (star < mStarPlaces.size()) ring->SetPosition(StarX(star), StarY(star), true);
    }
    return done;
}

void TLevelCompleteWindow::DrawSelf() {
    TFlyWindow::DrawSelf();
    mRings.Draw();
    int32_t absX = 0;
    int32_t absY = 0;
    GetAbsolutePosition(absX, absY);
    // Places are relative to the window, so the absolute position is added on every draw and the
    // stars travel with the window.
    for (size_t i = 0; i < mStarPlaces.size(); ++i) {
        const float x = static_cast<float>(mStarPlaces[i].x + absX);
        const float y = static_cast<float>(mStarPlaces[i].y + absY);
        // The order matters: the shape is drawn first, so that a revealed star covers it.
        for (StaticImage* image : {mStarShapes[i].get(), mStarImages[i].get()}) {
            image->SetPosition(x, y, true);
            image->Draw(mAlpha);
        }
    }
}
