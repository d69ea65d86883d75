// The board's input: the mouse events its host forwards, its buttons and sliders, the
// colour table, the offset table and the picture, and the tutorial tips of the first
// stage.

#include <algorithm>
#include <cmath>

#include "audio/shared_ops.h"
#include "audio/sound_manager.h"
#include "core/display.h"
#include "core/log.h"
#include "game/board_mahjong.h"
#include "game/pixel_art_hint_text.h"
#include "game/profile_keys.h"
#include "game/reward.h"
#include "ui/base_slider.h"
#include "ui/my_button.h"
#include "ui/ui_info_holder.h"
#include "ui/window_manager.h"

namespace {

// Hint sparks go to at most this many regions.
constexpr size_t kMaxHintTargets = 5;
// The sparks start this far above the hint button.
constexpr int32_t kHintStartAbove = 20;
constexpr float kWheelZoomStep = 0.1f;
constexpr int32_t kFlyHintHeight = 124;

void PlayUnlessPlaying(const std::string& id, const std::string& playing) {
    if (!GetSoundManager()->IsSoundPlaying(playing)) PlaySoundByName(id);
}

}  // namespace

const char* TipKeyOfNumber(int32_t tip) {
    static const char* const kKeys[] = {kTipMoveToPaint,       kTipChangeColor,   kTipScaleFit, kTipUseArrowsToScroll,
                                        kTipUseRightMouse,     kTipChangeScale,   kTipHint};
    if (tip < 1 || tip > static_cast<int32_t>(std::size(kKeys))) return nullptr;
    return kKeys[tip - 1];
}

// ---- the mouse ----------------------------------------------------------------------------

void TBoardMahjong::OnMouseMove(const TWindowMouseEvent& event) {
    if (mState == kBoardPlaying) mPicture.OnMouseMove(event);
}

void TBoardMahjong::OnMouseDown(const TWindowMouseEvent& event) {
    if (mSwallowClicks > 0) {
        --mSwallowClicks;
        return;
    }
    if (mState != kBoardPlaying) return;
    mColorTable.SetPress(event.x, event.y);
    mPressY = event.y;
    mColorTable.SetDragging(false);
    mPicture.OnMouseDown(event);
}

void TBoardMahjong::OnMouseUp(const TWindowMouseEvent& event) {
    if (mSwallowClicks > 0) {
        mSwallowClicks = 0;
        return;
    }
    if (mState != kBoardPlaying || mTimeOver != 0) return;
    if (mPicture.IsDragActive()) {
        // The release that ends a pan of the picture is the picture's wherever the pointer
        // is; a palette the pan scrolled on its way goes back to a page.
        if (mColorTable.IsDragging()) mColorTable.OnMouseUp(event);
    } else if (mColorTable.OnMouseUp(event)) {
        // The table takes a release that selects a swatch or ends a drag of the palette.
        return;
    }
    mPicture.OnMouseUp(event);
    mColorTable.SyncCompleted(mPicture.GetCompletedColors());
    CheckComplete(&mPicture);
}

void TBoardMahjong::OnDoubleClick(const TWindowMouseEvent& event) {
    // A release carries the screen position, a double click the one inside the host.
    TWindowMouseEvent release = event;
    release.x = event.screenX;
    release.y = event.screenY;
    OnMouseUp(release);
}

void TBoardMahjong::OnDrag(const TWindowMouseEvent& event) {
    if (mState != kBoardPlaying) return;
    if (mColorTable.InsidePalette(event.x, event.y)) {
        mColorTable.SetDragging(true);
        const float scroll = static_cast<float>(mPressY - event.y) + mColorTable.GetOffsetY();
        mColorTable.SetScroll(static_cast<int32_t>(scroll));
        UpdateArrowButtons();
        return;
    }
    mPicture.OnMouseDrag(event);
}

void TBoardMahjong::OnWheel(const TWindowMouseEvent& event) {
    const bool up = event.buttons == 1;
    if (mColorTable.InsidePalette(event.x, event.y)) {
        mColorTable.PageStep(up ? -1 : 1);
        UpdateArrowButtons();
        return;
    }
    // SetZoom holds the zoom between the picture's smallest and largest.
    mPicture.SetZoom(mPicture.GetZoom() + (up ? kWheelZoomStep : -kWheelZoomStep));
    mPicture.UpdateHoverMarker(event);
    SetZoomSliderFromPicture();
}

void TBoardMahjong::SetPaused(bool paused) {
    if (paused) {
        ++mHostPauses;
        ++pauseCount;
        return;
    }
    // A resume undoes one pause of the host's, never a dialog's: the board plays again
    // only once every pause and every dialog has ended.
    if (mHostPauses == 0) return;
    --mHostPauses;
    if (pauseCount > 0) --pauseCount;
    // The press and the release of the click that resumed the game.
    mSwallowClicks = 2;
}

// ---- buttons and sliders ------------------------------------------------------------------

void TBoardMahjong::OnClick(int32_t, TMyWindow*, int32_t, TMyButton* button) {
    TMyWindowManager* manager = GetWindowManager();
    if (manager->GetCurrentFader() != nullptr) return;
    for (int32_t dialog : {kRestartMessageWindowId, kBoardMessageWindowId, kGameMenuWindowId}) {
        if (manager->FindWindowById(dialog) != nullptr) return;
    }
    mSwallowClicks = 0;
    if (button == nullptr) return;
    if (button == mHintButton) {
        GiveHint();
    } else if (button == mMenuButton) {
        manager->AddTopWindow(GetBoardScreens().MakeGameMenu(this), 0.0f);
    } else if (button == mRescaleButton) {
        mPicture.ResetView();
        SetZoomSliderFromPicture();
        mOffsetTable.Refresh();
    } else if (button == mColorUpButton || button == mColorDownButton) {
        mColorTable.PageStep(button == mColorUpButton ? -1 : 1);
        UpdateArrowButtons();
    }
}

void TBoardMahjong::UpdateArrowButtons() {
    const int32_t page = mColorTable.GetCurrentPage();
    if (mColorUpButton != nullptr) mColorUpButton->SetDisabled(page == 0);
    if (mColorDownButton != nullptr) mColorDownButton->SetDisabled(page >= mColorTable.GetPageCount() - 1);
}

void TBoardMahjong::OnSliderChanged(int32_t, float value, TBaseSlider* slider) {
    if (slider == nullptr) return;
    if (slider == mScaleSlider) {
        mPicture.SetZoom(value);
    } else if (slider == mBackSlider) {
        mBackColor[0] = mBackColor[1] = mBackColor[2] = value;
        mBackColor[3] = 1.0f;
        GetUserInfo()->SetZoom(value);
        mPicture.SetNumberBrightness(value);
        mPicture.SetBackColor(TColor4f{value, value, value, 1.0f});
    }
}

void TBoardMahjong::OnSliderReleased(int32_t, float, TBaseSlider* slider) {
    if (slider != nullptr && slider == mScaleSlider) ScheduleTip(1.0f, 3);
}

// ---- the hint -----------------------------------------------------------------------------

std::vector<TPoint> TBoardMahjong::HintTargets(const std::vector<TPictureRegion*>& candidates) const {
    std::vector<TPoint> points;
    const SDL_Rect& view = mPicture.GetViewRect();
    for (const TPictureRegion* region : candidates) {
        const SDL_Rect r = mPicture.GetNumberScreenRect(region);
        if (r.x < view.x + view.w && r.x + r.w > view.x && r.y < view.y + view.h && r.y + r.h > view.y) {
            points.push_back(TPoint{r.x + r.w / 2, r.y + r.h / 2});
        }
    }
    return points;
}

void TBoardMahjong::GiveHint() {
    std::vector<TPictureRegion*> candidates;
    if (!mPicture.CollectHintRegions(candidates)) return;
    // The reward statistics count "a hint was used" as 1, not as a number of hints.
    GetRewardStats().noHintCount = 1;
    std::vector<TPoint> targets = HintTargets(candidates);
    if (targets.empty()) {
        // Every candidate is out of sight: show the whole picture and look again.
        mPicture.ResetView();
        SetZoomSliderFromPicture();
        targets = HintTargets(candidates);
    }
    if (targets.size() > kMaxHintTargets) targets.resize(kMaxHintTargets);
    if (targets.empty()) return;
    PlaySoundByName("hint");
    mHintEffects.Clear();
    int32_t startX = 0;
    int32_t startY = 0;
    if (mHintButton != nullptr) {
        mHintButton->GetAbsolutePosition(startX, startY);
        startX += mHintButton->GetWidth() / 2;
    }
    mHintEffects.Add(0.0f, new EffectRemover(startX, startY - kHintStartAbove, targets, this));
    ++mHintCount;
    mNoHintUsed = 0;
}

// ---- the colour table, the offset table, the picture --------------------------------------

void TBoardMahjong::OnColorSelected(int32_t color) {
    mPicture.SelectColor(mPicture.GetSelectedColor(), color);
    mPicture.SetSelectedColor(color);
    PlayUnlessPlaying("colorselected", "colorcomplete");
}

void TBoardMahjong::OnColorCompleted(int32_t) { PlaySoundByName("colorcomplete"); }

void TBoardMahjong::OnOffsetChanged(TPaintByNumberOffsetTable*, const float* fractions) {
    if (fractions == nullptr) return;
    const auto pan = [](int32_t size, float fraction) {
        return static_cast<int32_t>(static_cast<float>(size / 2) * ((fraction - 0.5f) * 2.0f));
    };
    mPicture.SetPan(pan(mPicture.GetWidth(), fractions[0]), pan(mPicture.GetHeight(), fractions[1]));
}

void TBoardMahjong::OnRegionFilled(TPictureRegion*) {
    PlayUnlessPlaying("fillcell", "fillcell");
    if (mStageIndex != 0) return;
    const int32_t completed = mPicture.CountCompletedColors();
    if (completed == 2 && mLevelIndex >= 2) ShowTip(kTipChangeBackColor);
    if (completed == 3) ShowTip(kTipFillAllToComplete);
    if (mLevelIndex >= 1) ScheduleTip(1.0f, 7);
}

// ---- tips ---------------------------------------------------------------------------------

void TBoardMahjong::ScheduleTip(float delay, int32_t tip) {
    mTipTween.Start(0.0f, 1.0f, delay, true);
    mTipTween.listener = this;
    mTipNumber = tip;
}

void TBoardMahjong::ShowTip(const std::string& key) {
    GetBoardScreens().ShowTutorialHint(true, key, -1, "showtutorial");
}

void TBoardMahjong::OnTweenFinished(TTween& tween) {
    if (&tween != &mTipTween) return;
    const int32_t tip = mTipNumber;
    mTipNumber = 0;
    if (const char* key = TipKeyOfNumber(tip)) ShowTip(key);
}

void TBoardMahjong::OnTutorialDone(const std::string& key) {
    LogPrintf(GetLog(), "tutorial window done = %s", key.c_str());
    if (key == kTipMoveToPaint) ScheduleTip(0.5f, 2);
    if (key == kTipUseRightMouse) ScheduleTip(0.5f, 6);
}

void TBoardMahjong::ScheduleLevelTips() {
    if (mStageIndex == 0 && !GetUserInfo()->HasPair(kProfileHelpShown, kTipMoveToPaint)) ScheduleTip(1.0f, 1);
    if (mColorTable.GetPageCount() > 1) ScheduleTip(0.5f, 4);
    if (mStageIndex == 0 && mLevelIndex == 1) ScheduleTip(0.5f, 5);
}

void TBoardMahjong::ShowFlyHintText() {
    std::string font = "big";
    if (TUIBaseBox* box = GlobalUIHolder().FindBox("flyhint")) font = box->param;
    const SDL_Rect& view = mPicture.GetViewRect();
    const std::vector<std::string> keys = {"flyhint1", "flyhint2", "flyhint3", "flyhint4"};
    mEffects.Add(1.5f, new TPixelArtHintText(keys, view.x, GetBaseHeight() - kFlyHintHeight, view.w, kFlyHintHeight,
                                             font, TColor4f{0.0f, 0.0f, 0.0f, 1.0f}));
}
