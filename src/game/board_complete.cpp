// The end of a level: the profile advances, the level-complete caption flies in, and once
// it has gone the stars are counted, the score is clamped and added, the level's record,
// the reward statistics and the profile are updated and saved, and the level-complete
// dialog opens over the dimmed board. Also the results of the board's dialogs.

#include <algorithm>

#include "audio/shared_ops.h"
#include "core/display.h"
#include "core/file_layer.h"
#include "core/log.h"
#include "game/board_mahjong.h"
#include "game/mosaic_star.h"
#include "game/reward.h"
#include "game/settings.h"
#include "game/stages.h"
#include "ui/simple_text_image.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace {

// Kinds of the board's captions (the effect's tag).
constexpr int32_t kCaptionTimeBonus = 0;
// These tags come back in OnEffectStarted and OnEffectFinished, where they are the way a caption
// is told apart, so the value given to EffectGo decides what follows when the caption ends.
constexpr int32_t kCaptionLevelComplete = 1;
constexpr int32_t kCaptionTimeOver = 2;
constexpr int32_t kCaptionBomb = 3;
constexpr int32_t kCaptionTooManyMistakes = 4;
constexpr float kCaptionHold = 0.5f;
constexpr float kCaptionFadeOut = 1.5f;
constexpr float kShadowAlpha = 0.6f;
// Bounds of the score in RunFinishingSequence: 40 becomes 100 and 250000 becomes 99999.
constexpr int32_t kMinScore = 100;
constexpr int32_t kMaxScore = 99999;
// A game type whose score is not raised to the minimum.
constexpr int32_t kUnscoredGameType = 21;
// Difficulty presets that pick a star group; any other (4: none chosen yet) counts as 0.
constexpr int32_t kStarPresets = 4;
// Dialog results.
constexpr int32_t kGameMenuReplay = 5;
constexpr int32_t kGameMenuMainMenu = 3;
constexpr int32_t kGameMenuMap = 9;
// The numbers overlap with those of the game menu: 3 is the main menu there and the next level
// here. OnClosed keeps them apart by sending each window id to its own handler.
constexpr int32_t kCompleteRepeat = 1;
constexpr int32_t kCompleteMainMenu = 2;
constexpr int32_t kCompleteNext = 3;
// Answers of the profile's stage advance.
constexpr int32_t kAdvancedStage = 0;
constexpr int32_t kInsideStage = 1;
constexpr int32_t kWrappedToFirst = 2;

void SaveProfile() {
    if (TMySettings* settings = GetSettings()) settings->SaveProfileNow();
}

// LevelPosition and GetStage both take this answer, so that stage and level indices are looked up
// in the list that belongs to the current mode.
bool UsesUsualList() { return GetUserInfo()->GetCurrentMode() != 0; }

}  // namespace

// OnMouseUp calls this after each release it passes to the picture, so the handled flag is what
// keeps further clicks on a finished picture from ending the level again.
void TBoardMahjong::CheckComplete(TColorByNumber* picture) {
    if (picture == nullptr || mLevelCompleteHandled != 0 || !picture->IsComplete()) return;
    mCompleteDetected = 1;
    OnLevelComplete(picture);
}

// Ends the level without asking whether the picture is complete.
void TBoardMahjong::SetFinished() {
    finished = 1;
    OnLevelComplete(&mPicture);
}

void TBoardMahjong::OnLevelComplete(TColorByNumber*) {
    TUserInfo* profile = GetUserInfo();
    // The answer is kept until the level-complete dialog closes: it decides there between the next
    // level and the map, and before that whether the dialog offers a next level.
    mStageAdvance = profile->AdvanceStage();
    if (mLevelCompleteHandled != 0) return;
    mLevelCompleteHandled = 1;
    profile->GetCurrentModeProgress().flag1 = 0;
    // The clock stops with the last region.
    mTimer.SetStopped(true);
    ++GetRewardStats().levelEnds;
    SaveProfile();
    // Scoring does not happen here. The board hands itself to the caption as listener, and mState
    // becomes kBoardFinished when OnEffectFinished gets this tag back.
    mEffects.Add(0.0f, new EffectGo("textures/loc/levelcompletetext", GetBaseWidth() / 2, GetBaseHeight() / 2,
                                    kCaptionHold, this, kCaptionLevelComplete, kCaptionFadeOut));
    if (mLevel != nullptr && !mLevel->sound.empty()) PlaySoundByName(mLevel->sound);
    mHintEffects.Clear();
}

void TBoardMahjong::NotifyFinished() {
    if (listener != nullptr) listener->OnNextLevel(this);
}

void TBoardMahjong::TimeBonus() {
    mEffects.Add(0.0f, new EffectGo("textures/loc/timebonus", GetBaseWidth() / 2, GetBaseHeight() / 2, kCaptionHold,
                                    this, kCaptionTimeBonus, kCaptionFadeOut));
    TModeProgress& progress = GetUserInfo()->GetCurrentModeProgress();
    // The floor of 0 matters for a negative score: -150 gives 0, not -50, while 250 gives 350. The
    // reward statistics then get the same number.
    progress.levelScore = std::max(0, progress.levelScore + 100);
    GetRewardStats().levelScore = progress.levelScore;
}

void TBoardMahjong::OnEffectStarted(DrawObject& effect) {
    if (effect.GetTag() == kCaptionLevelComplete) PlaySoundByName("levelcomplete");
}

// The level-complete caption moves the board on to its finishing state, and the three failure
// captions each open a message whose closing starts the level again. A time bonus caption falls to
// the default, so play goes on.
void TBoardMahjong::OnEffectFinished(DrawObject& effect) {
    switch (effect.GetTag()) {
        case kCaptionLevelComplete: mState = kBoardFinished; break;
        case kCaptionTimeOver: OpenBoardMessage("timeisovermessageMosaic"); break;
        case kCaptionBomb: OpenBoardMessage("BombMessageMosaic"); break;
        case kCaptionTooManyMistakes: OpenBoardMessage("ToManyMistakesMosaic"); break;
        default: break;
    }
}

// ---- the finishing sequence ---------------------------------------------------------------

void TBoardMahjong::CountStars() {
    // Reset before the early return, so a board without a level or star groups reports 0 stars.
    mResult.starsEarned = 0;
    if (mLevel == nullptr || mLevel->starGroups.empty()) return;
    // The profile keeps the preset as a byte; one the level has no group for (4 until the
    // player chooses) plays for the first group. The stored value stays as it is.
    int32_t preset = GetUserInfo()->GetDifficultyPreset();
    if (preset < 0 || preset >= kStarPresets) preset = 0;
    for (const std::string& name : mLevel->GetStarGroup(preset)) {
        // A name FindStar does not know is skipped and earns nothing.
        const TMosaicStar* star = FindStar(name);
        if (star != nullptr && star->IsEarned(mStats)) ++mResult.starsEarned;
    }
}

void TBoardMahjong::RunFinishingSequence() {
    TUserInfo* profile = GetUserInfo();
    TModeProgress& progress = profile->GetCurrentModeProgress();
    TRewardConnector& rewards = GetRewardStats();

    mStats.errors = mPicture.GetErrorCount();
    mStats.hintsUsed = mHintCount;
    mStats.elapsed = mElapsed;
    // The fresh result must come before CountStars, which writes into it, and the statistics above
    // must be filled before it, since each star is judged by them.
    mResult = TLevelResult();
    mResult.completed = 1;
    mResult.gameType = mGameType;
    // The cast drops the fraction: 83.9 seconds are kept as 83.
    mResult.elapsedSeconds = static_cast<int32_t>(mElapsed);
    mResult.previewType = mLevel != nullptr ? mLevel->previewType : 0;
    CountStars();
    mResult.score = mResult.completed != 0 ? progress.levelScore : 0;
    mResult.levelKey = mLevel != nullptr ? mLevel->key : std::string();

    // A negative position or one past the end of the records leaves `record` on the scratch one.
    // The updates below then need no checks of their own and are dropped with it, while the score
    // and the reward statistics still count.
    const int32_t position = LevelPosition(mStageIndex, mLevelIndex, UsesUsualList());
    TLevelRecord scratch;
    TLevelRecord* record = &scratch;
    if (position >= 0 && static_cast<size_t>(position) < progress.levels.size()) {
        record = &progress.levels[static_cast<size_t>(position)];
    } else {
        LogPrintf(GetLog(), "no record for level %d of stage %d: its results are not kept", mLevelIndex, mStageIndex);
    }
    // Both tests need the record's old best, so they stand before the update below. With a best of
    // 0, earning 2 stars adds a won level; a replay with 3 adds a three-star level alone; another
    // replay with 3 adds nothing.
    if (record->bestResult == 0 && mResult.starsEarned > 0) ++rewards.levelsWon;
    if (mResult.starsEarned == 3 && record->bestResult != 3) ++rewards.threeStarCount;

    mResult.score = std::min(mResult.score, kMaxScore);
    if (mGameType != kUnscoredGameType) mResult.score = std::max(mResult.score, kMinScore);
    if (mResult.completed != 0) profile->AddScore(mResult.score);
    if (mNoHintUsed != 0) ++rewards.noHintCount;
    if (mNoShuffleUsed != 0) ++rewards.noShuffleCount;
    rewards.levelScore = mResult.score;
    // Read after AddScore, so the rewards see the total as that call left it.
    rewards.totalScore = progress.scoreTotal;
    // Compared before the record is raised, or no score could be a new best. Equalling the old
    // best does not count.
    mResult.newBest = mResult.score > record->bestScore ? 1 : 0;
    // The time is that of the latest run, even a slower one, whereas the two bests below can only
    // grow.
    record->time = mResult.elapsedSeconds;
    record->bestScore = std::max(record->bestScore, mResult.score);
    record->bestResult = std::max(record->bestResult, mResult.starsEarned);

    std::vector<TReward*> newRewards;
    // Rewards are judged once all the statistics above are up to date, and the profile is saved
    // after that.
    const bool anyNewReward = CollectNewRewards(rewards, newRewards);
    SaveProfile();
    GetBoardScreens().CloseTutorial(0);
    ShowShadow();
    if (mGameTypeLabel != nullptr) mGameTypeLabel->ClearText();
    if (mTimerLabel != nullptr) mTimerLabel->ClearText();

    TLevelCompleteRequest request;
    // These addresses are of the board's members, not of locals, so they remain valid after this
    // method returns.
    request.result = &mResult;
    request.level = mLevel;
    request.stats = &mStats;
    request.listener = this;
    request.nextLevelEnabled = mStageAdvance != kWrappedToFirst;
    request.newRewards = anyNewReward;
    mLevelCompleteWindow = GetBoardScreens().MakeLevelComplete(request);
    if (mLevelCompleteWindow == nullptr) {
        // Without the dialog nothing would ever close it: the level stays finished.
        LogPrintf(GetLog(), "no level-complete window to show");
        mState = kBoardIdle;
        return;
    }
    GetWindowManager()->AddTopWindow(mLevelCompleteWindow, 0.0f);
}

// ---- the dialogs --------------------------------------------------------------------------

void TBoardMahjong::ShowShadow() {
    // A new shadow replaces the one still held, which the unique_ptr deletes.
    mShadow = std::make_unique<TShadow>();
    mShadow->SetTargetAlpha(kShadowAlpha);
    mShadow->SetStay(true);
    mShadow->Show();
}

void TBoardMahjong::HideShadow() {
    if (mShadow != nullptr) mShadow->Hide();
}

void TBoardMahjong::OnShow(TFlyWindow*, int32_t) {
    ++pauseCount;
    mTimer.SetStopped(true);
    ShowShadow();
}

void TBoardMahjong::OnHide(TFlyWindow*, int32_t) {
    // A hide without a matching show leaves the count at 0 and the clock as it is. Otherwise the
    // clock runs again if the level has a time limit, flag1 is set and the player has the timer
    // switched on.
    if (pauseCount > 0) {
        --pauseCount;
        if (mStats.timeLimit > 0.0f && GetModeProgress()->flag1 != 0 &&
            GetUserInfo()->GetPaintSettings().useTimer != 0) {
            mTimer.SetStopped(false);
        }
    }
    HideShadow();
}

void TBoardMahjong::OpenBoardMessage(const std::string& messageKey) {
    // The window id leads OnClosed to start the same stage and level again, whatever the result.
    TMyWindow* message = GetBoardScreens().MakeMessageBox(this, std::string(), messageKey, kBoardMessageWindowId);
    if (message == nullptr) {
        LogPrintf(GetLog(), "no message window for %s", messageKey.c_str());
        return;
    }
    message->SetStartDelay(1.0f);
    GetWindowManager()->AddTopWindow(message, 0.0f);
}

void TBoardMahjong::ShowScreen(TMyWindow* screen) {
    if (screen == nullptr) {
        LogPrintf(GetLog(), "no screen to show in place of the board");
        return;
    }
    GetWindowManager()->ShowWindow(screen, true, 1);
}

void TBoardMahjong::DeleteProgressFile() {
    const std::string& file = mPicture.GetProgressFileName();
    if (!file.empty() && FileExists(file)) RemoveFile(file);
}

void TBoardMahjong::OnClosed(TFlyWindow*, int32_t id, int32_t result) {
    switch (id) {
        case kPauseWindowId:
            HideShadow();
            // Drops the pauses that dialogs added and keeps the host's: a count of 3 with one host
            // pause becomes 1.
            pauseCount = mHostPauses;
            break;
        case kGameMenuWindowId: OnGameMenuClosed(result); break;
        case kRestartMessageWindowId:
            GetUserInfo()->GetCurrentModeProgress().levelScore = 0;
            RestartLevel();
            break;
        case kBoardMessageWindowId: StartLevel(mStageIndex, mLevelIndex); break;
        case kLevelCompleteWindowId:
            // The pointer and the state are reset before the handler runs, so that a state set by
            // StartLevel is not overwritten.
            mLevelCompleteWindow = nullptr;
            mState = kBoardIdle;
            OnLevelCompleteClosed(result);
            break;
        default: break;
    }
}

void TBoardMahjong::OnGameMenuClosed(int32_t result) {
    switch (result) {
        case kGameMenuReplay:
            SaveProfile();
            // The file goes before the level starts, so the start finds no saved progress of this
            // picture.
            DeleteProgressFile();
            StartLevel(-1, -1);
            break;
        case kGameMenuMainMenu: ShowScreen(GetBoardScreens().MakeMainMenu()); break;
        case kGameMenuMap:
            SaveProfile();
            ShowScreen(GetBoardScreens().MakeMapWindow());
            break;
        default: break;
    }
}

void TBoardMahjong::OnLevelCompleteClosed(int32_t result) {
    if (result == kCompleteRepeat) {
        SaveProfile();
        DeleteProgressFile();
        // The profile advanced when the level ended, so the level to repeat is named by the
        // board's own indices.
        StartLevel(mStageIndex, mLevelIndex);
        return;
    }
    if (result == kCompleteMainMenu) {
        if (mStageAdvance == kWrappedToFirst) SaveProfile();
        HideShadow();
        ShowScreen(GetBoardScreens().MakeMainMenu());
        return;
    }
    if (result != kCompleteNext) return;
    HideShadow();
    // Within a stage the listener is told to go on, and the map is not opened.
    if (mStageAdvance == kInsideStage) {
        NotifyFinished();
        return;
    }
    if (mStageAdvance == kAdvancedStage) {
        // Leaving the first stage before every one of its pictures is done sends the
        // player back to its first picture without a star.
        TModeProgress& progress = GetUserInfo()->GetCurrentModeProgress();
        const bool usual = UsesUsualList();
        if (progress.stageIndex == 1 && !progress.IsFirstStageDone(usual)) {
            progress.stageIndex = 0;
            progress.levelIndex = 0;
            const TStageInfo* first = ::GetStage(0, usual);
            const size_t count = first != nullptr ? first->levels.size() : 0;
            // Takes the first stage's records to lie at the front of the list. With best results
            // 2, 0, 3 the player is sent to index 1; if each has a star, index 0 set above stands.
            for (size_t i = 0; i < count && i < progress.levels.size(); ++i) {
                if (progress.levels[i].bestResult == 0) {
                    progress.levelIndex = static_cast<int32_t>(i);
                    break;
                }
            }
        }
    }
    // Saved after the position was corrected, and before the map window is made.
    SaveProfile();
    ShowScreen(GetBoardScreens().MakeMapWindow());
}
