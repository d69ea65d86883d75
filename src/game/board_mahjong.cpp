/*
 * Runs a paint-by-number level on one shared board, from building its controls to drawing each
 * frame. Entry goes through Enter and then BindLayout, which makes the controls before StartLevel
 * because the level start writes to sliders, labels and error markers. StartLevel picks the level,
 * loads its picture, fills the colour table from it and clears the per-level flags, then hands
 * over to RestartLevel for the clock and the playing state. Update and Draw read that state
 * together with pauseCount. Leave has the host delete the controls and then drops the pointers to
 * them. A control whose layout box is absent stays null, hence the null tests.
 */
#include "game/board_mahjong.h"

#include "audio/shared_ops.h"
#include "audio/sound_manager.h"
#include "core/display.h"
#include "core/global_context.h"
#include "core/log.h"
#include "core/renderer.h"
#include "game/mosaic_star.h"
#include "game/reward.h"
#include "game/settings.h"
#include "game/stages.h"
#include "game/tile_set.h"
#include "gfx/cursors.h"
#include "ui/base_slider.h"
#include "ui/my_button.h"
#include "ui/my_image.h"
#include "ui/simple_text_image.h"
#include "ui/ui_button_boxes.h"
#include "ui/ui_info_holder.h"
#include "ui/ui_text_boxes.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace {

const char* const kShadowImageName = "textures/gui/sh1";
// A prefix: CreateControls appends 1, 2, 3 and so on to get the box names.
const char* const kErrorMarkerBox = "imageerror";

TBoardMahjong* gBoard = nullptr;

// The global description's box of that name when it is of that kind, else null.
template <class Box>
Box* FindBoardBox(const std::string& name, int32_t kind) {
    TUIBaseBox* box = GlobalUIHolder().FindBox(name);
    // The kind is compared first and the cast second, so a box passes only when its tag and its
    // real class both agree.
    return box != nullptr && box->kind == kind ? dynamic_cast<Box*>(box) : nullptr;
}

TSoundManager* Sounds() { return GetSoundManager(); }

void SelectDefaultCursor() {
    if (GameCursorsExist()) GetGameCursors()->SelectDefault();
}

}  // namespace

// Types 1, 10, 11 and 14 share one key. Numbers between the listed ones, such as 3, 4, 9 and 12,
// fall to the default and give an empty string.
std::string GameTypeName(int32_t gameType) {
    switch (gameType) {
        case 0: return "GameOneColor";
        case 1:
        case 10:
        case 11:
        case 14: return "GameThreeColor";
        case 2: return "GameShapes";
        case 5: return "GameOrvel";
        case 6: return "GameLabyrinth";
        case 7: return "GameSelvane";
        case 8: return "GameMixColors";
        case 13: return "GameTomble";
        default: return std::string();
    }
}

// ---- construction -----------------------------------------------------------------------

TBoardMahjong::TBoardMahjong() {
    mTimer.SetStopped(true);
    mTipTween.listener = this;
    // Every shadow of the board shows this image: holding it keeps it in the cache.
    mShadowImage.Load(kShadowImageName);
}

TBoardMahjong::~TBoardMahjong() {
    // Nothing may call a board that has gone.
    TUserInfo* profile = GetUserInfo();
    // Another object may have registered with the profile since; its registration must survive
    // this board.
    if (profile->GetListener() == this) profile->SetListener(nullptr);
    GetBoardScreens().SetTutorialListener(nullptr);
    // mPicture is a member, so it is destroyed after this body has run. Without the reset it could
    // still reach a board already half torn down.
    mPicture.SetListener(nullptr);
}

TBoardMahjong* GetBoard() {
    if (gBoard == nullptr) gBoard = new TBoardMahjong();
    return gBoard;
}

bool BoardExists() { return gBoard != nullptr; }

void DestroyBoard() {
    delete gBoard;
    // Cleared so that BoardExists turns false and the next GetBoard builds a fresh board instead
    // of returning a dangling pointer.
    gBoard = nullptr;
}

void ResetBoardStatistics() {
    TRewardConnector& stats = GetRewardStats();
    stats.levelScore = 0;
    stats.pairs10Count = 0;
    stats.spare = 0;
    // Zeroed here but not in RestartLevel, which resets the other three for each level; this count
    // therefore runs on across levels.
    stats.levelEnds = 0;
}

// ---- entering and leaving -------------------------------------------------------------

TMyWindow* TBoardMahjong::HostWindow() { return GetWindowManager()->FindWindowById(kBoardWindowId); }

void TBoardMahjong::Enter() {
    // These are still the indices of the level started before this entry.
    Sounds()->StopMusic();
    Sounds()->PlayMusicList("music1", mStageIndex != 0 || mLevelIndex != 0);
    LoadFrameImages();
    GetBoardScreens().SetTutorialListener(this);
}

void TBoardMahjong::BindLayout() {
    GetUserInfo()->SetListener(this);
    TMyWindow* host = HostWindow();
    if (host != nullptr) CreateControls(host);
    if (TUIBaseBox* box = GlobalUIHolder().FindBox("colortable")) {
        mColorTable.SetPosition(static_cast<float>(box->x), static_cast<float>(box->y), false);
        mColorTable.SetWidth(box->w);
        mColorTable.SetHeight(box->h);
        // The table's panel stands out from its swatches by the box's first point.
        if (!box->points.empty()) mColorTable.SetBackgroundOffset(box->points[0].x, box->points[0].y);
    }
    if (TUIBaseBox* box = GlobalUIHolder().FindBox("offsettable")) {
        mOffsetTable.SetPosition(static_cast<float>(box->x), static_cast<float>(box->y), false);
    }
    // Must follow CreateControls: the level start sets the zoom slider, the labels and the error
    // markers.
    StartLevel(-1, -1);
    if (mBackSlider != nullptr) {
        // GetZoom of the profile serves as a brightness here and in StartLevel. The zoom of the
        // picture is a separate value, read from mPicture.
        const float brightness = GetUserInfo()->GetZoom();
        mBackSlider->SetSliderPos(brightness);
        // The handler is called directly so that the stored brightness takes effect on entry, just
        // as if the player had moved the slider.
        OnSliderChanged(mBackSlider->GetId(), brightness, mBackSlider);
    }
}

// Builds just the controls whose pointers are still null, so a repeated call makes no duplicates.
// This relies on ForgetControls having nulled the pointers once the host has deleted its children.
void TBoardMahjong::CreateControls(TMyWindow* host) {
    if (mBackImage == nullptr) {
        mBackImage = CreateImageFromBox(FindBoardBox<TUIMyImage>("imageback", kUIBoxImage), host);
        // The board draws it under the colour table, not the window with its children.
        if (mBackImage != nullptr) mBackImage->SetAutoDraw(false);
    }
    // Takes the member pointer by reference so that it can fill it in. With no matching box the
    // member stays null and the board runs without that button.
    const auto button = [&](TMyButton*& control, const char* name) {
        if (control != nullptr) return;
        TUIMyButton* box = FindBoardBox<TUIMyButton>(name, kUIBoxButton);
        if (box == nullptr) return;
        control = CreateButtonFromBox(box, host);
        control->SetButtonListener(this);
    };
    const auto slider = [&](TBaseSlider*& control, const char* name) {
        if (control != nullptr) return;
        const TUIBaseSlider* box = FindBoardBox<TUIBaseSlider>(name, kUIBoxSlider);
        if (box == nullptr) return;
        control = CreateSliderFromBox(box, host);
        control->SetSliderListener(this);
    };
    button(mHintButton, "hintbtn");
    button(mMenuButton, "menubtn");
    button(mRescaleButton, "rescalebtn");
    slider(mScaleSlider, "scalesld");
    slider(mBackSlider, "fillcolorsld");
    button(mColorUpButton, "colorupbtn");
    button(mColorDownButton, "colordownbtn");
    if (mErrorMarkers.empty()) {
        for (int32_t n = 1;; ++n) {
            const TUIMyImage* box = FindBoardBox<TUIMyImage>(kErrorMarkerBox + std::to_string(n), kUIBoxImage);
            // The first gap in the numbering ends the search: boxes 1, 2 and 4 give two markers,
            // and box 4 is not reached.
            if (box == nullptr) break;
            mErrorMarkers.push_back(CreateImageFromBox(box, host));
        }
        for (TMyImage* marker : mErrorMarkers) marker->SetVisible(false);
    }
    const auto label = [&](TSimpleTextImage*& control, const char* name) {
        if (control == nullptr) control = CreateTextFromBox(FindBoardBox<TUIImageText>(name, kUIBoxImageText), host);
    };
    label(mGameTypeLabel, "GameTypeLbl");
    label(mTimerLabel, "TimerValueLbl");
    if (mTimerLabel != nullptr) mTimerLabel->ClearText();
}

// Deletes nothing, because the controls belong to the host window. Call it when they are gone or
// going; a pointer left set would dangle and would also stop CreateControls from building a
// replacement.
void TBoardMahjong::ForgetControls() {
    mScaleSlider = mBackSlider = nullptr;
    mRescaleButton = mColorUpButton = mColorDownButton = mMenuButton = mHintButton = nullptr;
    mGameTypeLabel = mTimerLabel = nullptr;
    mBackImage = nullptr;
    mErrorMarkers.clear();
}

void TBoardMahjong::Leave() {
    GetBoardScreens().SetTutorialListener(nullptr);
    Sounds()->StopMusic();
    TMyWindowManager* manager = GetWindowManager();
    // The closed window comes back to the caller, who deletes it; a null result makes the delete a
    // no-op.
    delete manager->CloseWindowById(kHelpWindowId);
    if (TMyWindow* host = HostWindow()) host->RemoveChildren(true, false);
    ForgetControls();
    mPicture.Unload();
}

// ---- level start ------------------------------------------------------------------------

void TBoardMahjong::StartLevel(int32_t stageIndex, int32_t levelIndex) {
    SelectDefaultCursor();
    // Keeps Update from running the clock and Draw from painting the picture until RestartLevel
    // sets the playing state.
    mState = kBoardLoading;
    // The dialogs' share of the pause count goes; the host's pauses wait for its resumes.
    pauseCount = mHostPauses;

    TUserInfo* profile = GetUserInfo();
    // A reference into the profile, so the assignments to progress below change the profile
    // itself.
    TModeProgress& progress = profile->GetCurrentModeProgress();
    // Taken before the -1 values are replaced, since afterwards a profile start can't be told from
    // an explicit one. One -1 is enough to count as a profile start.
    const bool fromProfile = stageIndex == -1 || levelIndex == -1;
    if (stageIndex == -1) stageIndex = progress.stageIndex;
    if (levelIndex == -1) levelIndex = progress.levelIndex;
    const TLevelChoice choice = ResolveLevel(stageIndex, levelIndex, profile->GetCurrentMode());
    if (choice.level == nullptr) {
        LogPrintf(GetLog(), "no level to play in mode %d", profile->GetCurrentMode());
        // The return comes before any level field is assigned, so mStage, mLevel and both indices
        // still describe the previous level.
        mState = kBoardIdle;
        return;
    }
    if (fromProfile && (choice.stageIndex != stageIndex || choice.levelIndex != levelIndex)) {
        // The profile named no level of the list: it goes on from the level played instead.
        progress.stageIndex = choice.stageIndex;
        progress.levelIndex = choice.levelIndex;
    }
    mStageIndex = choice.stageIndex;
    mLevelIndex = choice.levelIndex;
    mStage = choice.stage;
    mLevel = choice.level;

    if (mStage != nullptr && !mStage->soundList.empty()) {
        if (SharedPtr<TSoundPlayList> list = Sounds()->FindSoundList(mStage->soundList)) list->OpenStreams();
    }
    mGameType = mLevel->layType;
    mPicture.SetListener(this);
    UnloadCurrentTileSet();
    SelectTileSetNamed(mLevel->tileset);
    if (TUIBaseBox* view = GlobalUIHolder().FindBox("paintview")) mPicture.SetViewRect(view->x, view->y, view->w, view->h);
    TMySettings* settings = GetSettings();
    // The listener, tile set and view rectangle are set before this load. The colour table, the
    // zoom slider and the time limit read the loaded picture, so they come after it.
    mPicture.LoadPicture(mLevel->fileName, settings != nullptr ? settings->GetUserIdText() : std::string());
    mPicture.SetNumberBrightness(profile->GetZoom());
    mPicture.SetBackColor(TColor4f{mBackColor[0], mBackColor[1], mBackColor[2], mBackColor[3]});

    mColorTable.SetColors(mPicture.GetColorFloats());
    mColorTable.SetListener(this);
    // Refreshes the picture's list of completed colours, which SyncCompleted copies to the
    // swatches further down.
    mPicture.UpdateCompletedColors();
    // One swatch is selected: the stored colour, or the first when it names none.
    int32_t selected = mPicture.GetSelectedColor();
    std::vector<TColorsTableItem>& swatches = mColorTable.GetItems();
    if (selected < 0 || static_cast<size_t>(selected) >= swatches.size()) selected = 0;
    // The second range test covers an empty table. With 8 swatches a stored colour 12 becomes 0
    // and is selected; with none, 0 fails too and nothing is selected.
    if (static_cast<size_t>(selected) < swatches.size()) swatches[static_cast<size_t>(selected)].Select();
    mColorTable.SyncCompleted(mPicture.GetCompletedColors());

    mOffsetTable.Refresh();
    mOffsetTable.SetListener(this);
    SetZoomSliderFromPicture();
    mHintEffects.Clear();
    mEffects.Clear();
    mStats = TLevelStats();
    // Needs the loaded picture, whose region count it multiplies, and must follow the reset of
    // mStats, which would wipe it.
    mStats.timeLimit = TimeLimit();
    for (TMyImage* marker : mErrorMarkers) {
        marker->SetVisible(false);
        marker->SetChecked(false);
    }
    if (mTimerLabel != nullptr) mTimerLabel->ClearText();
    // Cleared before RestartLevel, which tests it to decide whether an already finished picture
    // should end the level.
    mLevelCompleteHandled = 0;
    mElapsed = 0.0f;
    mCompleteDetected = 0;
    mTimeOver = 0;
    mLevelCompleteWindow = nullptr;
    mNoShuffleUsed = 1;
    mNoHintUsed = 1;
    mHintCount = 0;
    progress.levelScore = 0;
    RestartLevel();
}

// Puts the level into play without reloading the picture or clearing the completion, hint and
// time-over fields; StartLevel does that first. It reuses the time limit StartLevel stored in
// mStats.
void TBoardMahjong::RestartLevel() {
    if (mGameTypeLabel != nullptr) {
        mGameTypeLabel->SetTextKey(GameTypeName(mGameType));
        mGameTypeLabel->SetVisible(false);
    }
    TUserInfo* profile = GetUserInfo();
    TModeProgress& progress = profile->GetCurrentModeProgress();
    // A picture that did not load is no level in play: the profile keeps nothing of it.
    const bool playable = mPicture.IsLoaded();
    if (playable) {
        // Update lets the time run out only while this flag is set, and OnTimeOver clears it, so
        // each start has to arm it again.
        progress.flag1 = 1;
        progress.flag3 = 1;
    }
    mState = kBoardPlaying;
    TRewardConnector& rewards = GetRewardStats();
    rewards.levelScore = 0;
    rewards.pairs10Count = 0;
    rewards.spare = 0;
    // A finished picture opened again ends at once.
    if (mLevelCompleteHandled == 0 && mPicture.IsComplete()) {
        // Stops mElapsed from growing, as Update adds to it only while this is 0.
        mCompleteDetected = 1;
        OnLevelComplete(&mPicture);
    }
    // Saved after the flags are set and after a finished picture has been handled, so the stored
    // profile includes both.
    if (TMySettings* settings = GetSettings(); settings != nullptr && playable) settings->SaveProfileNow();
    StartTimer();
    ShowErrorMarkers();
    LightErrorMarkers();
    UpdateArrowButtons();
    ScheduleLevelTips();
    if (mStageIndex == 0 && mLevelIndex >= 2) ShowFlyHintText();
}

int32_t TBoardMahjong::ErrorMarkerCount() const {
    if (mLevel != nullptr && mLevel->maxErrors >= 1) return mLevel->maxErrors;
    return GetUserInfo()->GetPaintSettings().maxErrorsCount;
}

void TBoardMahjong::ShowErrorMarkers() {
    const int32_t count = ErrorMarkerCount();
    // The layout caps the count: a limit of 5 with three marker images shows three. A limit of 2
    // shows indices 0 and 1 and hides the rest.
    for (size_t i = 0; i < mErrorMarkers.size(); ++i) mErrorMarkers[i]->SetVisible(static_cast<int32_t>(i) < count);
}

void TBoardMahjong::LightErrorMarkers() {
    const int32_t errors = mPicture.GetErrorCount();
    for (size_t i = 0; i < mErrorMarkers.size(); ++i) mErrorMarkers[i]->SetChecked(static_cast<int32_t>(i) < errors);
}

void TBoardMahjong::OnWrongColor(TPictureRegion*) { LightErrorMarkers(); }

float TBoardMahjong::TimeLimit() const {
    // Only a level played with the timer switch on has a time to beat.
    const TBasePaintByNumberSettings& paint = GetUserInfo()->GetPaintSettings();
    // Written as a negated comparison so that zero, negative and NaN seconds all mean untimed.
    if (paint.useTimer == 0 || !(paint.secsPerOneCell > 0.0f)) return 0.0f;
    // For example, 120 regions at 0.5 seconds each give 60 seconds.
    return static_cast<float>(mPicture.GetRegions().size()) * paint.secsPerOneCell;
}

void TBoardMahjong::StartTimer() {
    mTimer.SetCountingDown(true);
    mTimer.SetValue(mStats.timeLimit);
    // An untimed level has value 0, which Update would take for time run out; keeping its clock
    // stopped prevents that.
    mTimer.SetStopped(!(mStats.timeLimit > 0.0f));
}

void TBoardMahjong::OnSettingsChanged() {
    ShowErrorMarkers();
    // A clock switched on or off, or given other seconds, during a level starts the level's
    // time anew; the dialog that changed it still holds the board.
    const float limit = TimeLimit();
    // Exact float comparison works here because the same inputs give the same product, so closing
    // the settings unchanged leaves the running clock alone.
    if (limit == mStats.timeLimit || mState != kBoardPlaying || mLevelCompleteHandled != 0 || mTimeOver != 0) return;
    mStats.timeLimit = limit;
    StartTimer();
}

void TBoardMahjong::SetZoomSliderFromPicture() {
    if (mScaleSlider == nullptr) return;
    const float minimum = mPicture.GetMinZoom();
    const float maximum = mPicture.GetMaxZoom();
    mScaleSlider->SetRange(minimum, maximum);
    // The slider takes a fraction of the range: zoom 2 between 1 and 5 gives (2 - 1) / (5 - 1) =
    // 0.25.
    mScaleSlider->SetSliderPos((mPicture.GetZoom() - minimum) / (maximum - minimum));
}

// ---- the frame --------------------------------------------------------------------------

void TBoardMahjong::Update(float seconds) {
    // A shadow whose fade-out has completed goes.
    if (mShadow != nullptr && mShadow->Update(seconds)) mShadow.reset();
    // The shadow is updated above this return because the dialogs that raise the count also need
    // their dimming to fade.
    if (pauseCount > 0) return;
    mHintEffects.Update(seconds);
    mEffects.Update(seconds);
    if (mState == kBoardPlaying) {
        mColorTable.Update(seconds);
        if (mCompleteDetected == 0) mElapsed += seconds;
        const bool useTimer = GetUserInfo()->GetPaintSettings().useTimer != 0;
        // Tested before UpdateTimerLabel advances the clock, so a clock that reaches 0 in this
        // frame shows it first and ends the level's time in the next. OnTimeOver stops the timer,
        // which keeps this from firing again.
        if (GetModeProgress()->flag1 != 0 && useTimer && !mTimer.IsStopped() && mTimer.GetValue() <= 0.0f) {
            OnTimeOver();
        }
        UpdateTimerLabel(seconds);
        mTipTween.Update(seconds);
    }
    // While the dialog is open its pointer is set, which keeps the sequence from starting a second
    // time.
    if (mState == kBoardFinished && mLevelCompleteWindow == nullptr) RunFinishingSequence();
}

void TBoardMahjong::UpdateTimerLabel(float seconds) {
    if (mTimerLabel == nullptr) return;
    const bool useTimer = GetUserInfo()->GetPaintSettings().useTimer != 0;
    mTimerLabel->SetVisible(useTimer);
    if (!useTimer) return;
    // The countdown itself advances here, not just its text. With the switch off the function has
    // already returned and the clock keeps its value.
    mTimer.Update(seconds);
    mTimerLabel->SetText(FormatClockText(mTimer.GetValue()));
}

void TBoardMahjong::OnTimeOver() {
    mTimeOver = 1;
    mTimer.SetValue(0.0f);
    mTimer.SetStopped(true);
    SelectDefaultCursor();
    GetModeProgress()->flag1 = 0;
    // The board passes itself as the caption's listener, so it hears when the caption ends. The
    // caption sits in mEffects, which stands still while the board is paused.
    mEffects.Add(0.0f, new EffectGo("textures/loc/timeisover", GetBaseWidth() / 2, GetBaseHeight() / 2, 0.5f, this, 2,
                                    1.5f));
    PlaySoundByName("timeup");
}

void TBoardMahjong::OnBonusTime(int32_t count) {
    if (GetUserInfo()->GetPaintSettings().useTimer == 0) return;
    // Three bonuses add 15 seconds. mStats.timeLimit stays as it was, so OnSettingsChanged doesn't
    // mistake the gain for a changed limit.
    mTimer.SetValue(mTimer.GetValue() + static_cast<float>(count) * 5.0f);
}

// Paints back to front: fill colour, picture, frame image, colour table, marker, effects. The
// frame image covers whatever part of the picture lies beneath it, and the marker comes late
// enough to stay visible over the table.
void TBoardMahjong::Draw() {
    if (TRenderer* renderer = GetRenderer()) renderer->FillRect(0, 0, GetBaseWidth(), GetBaseHeight(), mBackColor);
    if (mState == kBoardPlaying) mPicture.Draw();
    if (mBackImage != nullptr) mBackImage->Draw();
    mColorTable.Draw(1.0f);
    if (mPicture.IsMarkerShown()) mPicture.DrawMarker();
    if (pauseCount == 0) {
        mHintEffects.Draw();
        mEffects.Draw();
    }
}

// Kept apart from Draw, and free of the pause test, so that the dimming shows while an open dialog
// holds the board.
void TBoardMahjong::DrawOverlay() {
    if (mShadow != nullptr) mShadow->Draw();
}
