#pragma once
// TBoardMahjong: the one board controller of the game. A singleton that owns the picture
// being painted, its colour table and offset table, builds the board's buttons, sliders,
// labels and images inside the host window (window 4, which owns them), starts and
// restarts levels, runs them frame by frame, and ends them: stars, score, the level's
// record, the reward statistics, the profile, and the level-complete dialog.
//
// The road of a click: the host forwards the press and the release unchanged. The colour
// table gets the release first (a click on an unfinished swatch selects it and ends
// there), unless the release ends a pan of the picture, which is the picture's wherever
// the pointer is; otherwise the picture fills the region under the point, or plays
// "wrongcolor", and writes its progress file when that changed; then the table marks the
// completed colours and moves on to the next unfinished one, and once every colour is
// complete the level ends. A double click is the release of the second of two quick
// clicks and goes the same road. The first press and release after a resume are
// swallowed.
//
// States: 2 idle (nothing played), 1 loading, 3 playing (input reaches the picture and the
// table, the picture draws), 8 finished (the next update runs the finishing sequence and
// opens the level-complete dialog).
//
// The dialogs of the board (game menu, level complete, board message 313) have the board
// as their fly listener: showing one raises the pause count and dims the board, hiding one
// lowers it, closing one reports its result, on which the board acts. The host's pauses
// count in it too, each undone by a resume of its own. While the pause count is above 0
// the board updates only its dimming and draws no effects.
//
// With the profile's timer switch on a level is timed: the limit is the picture's cell count
// times the profile's seconds per cell, counted down while nothing pauses the board (a
// dialog of the board or a lost focus holds it). At 0 the picture takes no more paint, the
// "time is over" caption plays and then a board message restarts the level. Every wrong
// colour is one of the picture's errors: it lights the next error drop, and the stars count
// the errors.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/board_screens.h"
#include "game/color_by_number.h"
#include "game/colors_table_grid.h"
#include "game/effect_go.h"
#include "game/effect_remover.h"
#include "game/game_base.h"
#include "game/level_result.h"
#include "game/paint_by_number_offset_table.h"
#include "game/user_info.h"
#include "gfx/cadr_image2.h"
#include "gfx/fader.h"
#include "gfx/static_image.h"
#include "gfx/timed_draw_list.h"
#include "gfx/tween.h"
#include "ui/window_listeners.h"

class TBaseSlider;
class TMyButton;
class TMyImage;
class TMyWindow;
class TSimpleTextImage;
class TStageInfo;
class TLevelInfoMosaic;

// Window ids the board knows.
enum : int32_t {
    kBoardWindowId = 4,
    kGameMenuWindowId = 10,
    kPauseWindowId = 304,
    kRestartMessageWindowId = 311,
    kBoardMessageWindowId = 313,
    kLevelCompleteWindowId = 314,
    kHelpWindowId = 333,
};

// The board's states.
enum : int32_t {
    kBoardLoading = 1,
    kBoardIdle = 2,
    kBoardPlaying = 3,
    kBoardFinished = 8,
};

// The text key of a game type ("laytype"); the empty key for types without one.
std::string GameTypeName(int32_t gameType);

// The tutorial tip of a tip number (1 to 7); null for any other.
const char* TipKeyOfNumber(int32_t tip);

class TBoardMahjong final : public TGameBase,
                            public TMyButtonListener,
                            public TFlyWindowListener,
                            public EffectRemoverListener,
                            public EffectGoListener,
                            public TBaseUserInfoListener,
                            public TMyWindowListener,
                            public TMyTutorialWindowListener,
                            public IncValueListener,
                            public TColorTableListener,
                            public TBaseSliderListener,
                            public TPaintByNumberOffsetTableListener,
                            public TColorByNumberListener {
public:
    // Idle, the timer stopped; loads the image every shadow shows and keeps it.
    TBoardMahjong();
    ~TBoardMahjong() override;

    // ---- the host's calls --------------------------------------------------------------
    // Music "music1" (from its first track after the first level of stage 0, else from a
    // random one), the frames' images, the tutorial listener.
    void Enter() override;
    // Builds the missing controls from the global description, starts the profile's level
    // and applies the profile's background brightness.
    void BindLayout() override;
    // Music off, the help window closed, every control deleted, the picture unloaded.
    void Leave() override;
    void Draw() override;
    void DrawOverlay() override;
    void Update(float seconds) override;
    // The board's own pointer events; the window listener's, of the same names, stay
    // visible beside them.
    using TMyWindowListener::OnMouseMove;
    using TMyWindowListener::OnMouseUp;
    void OnMouseMove(const TWindowMouseEvent& event) override;
    void OnMouseUp(const TWindowMouseEvent& event) override;
    void OnMouseDown(const TWindowMouseEvent& event) override;
    void OnDrag(const TWindowMouseEvent& event) override;
    void OnWheel(const TWindowMouseEvent& event) override;
    // The second release of two quick clicks, which comes as a double click in its place:
    // taken as the release it stands for, so that a quick second click paints or picks a
    // colour as any click does.
    void OnDoubleClick(const TWindowMouseEvent& event) override;
    // The board takes no keys.
    void OnKey(const TWindowKeyEvent&) override {}
    // The host's pause (the program's window lost the focus) and its resume. Each pause
    // adds 1 to the pause count beside the open dialogs; each resume takes back one pause
    // of the host's, if one is held (else nothing), and the next press and release are
    // ignored. The board plays while the count is 0.
    void SetPaused(bool paused) override;
    void SetFinished() override;

    // ---- levels ------------------------------------------------------------------------
    // Either index -1: the current mode's progress value. Indices that name no level of
    // the mode's list play stage 0 level 0 (logged).
    void StartLevel(int32_t stageIndex, int32_t levelIndex);
    void RestartLevel();
    // Once per level start: the level-complete sequence when the picture is complete.
    void CheckComplete(TColorByNumber* picture);
    void CheckComplete() { CheckComplete(&mPicture); }
    void OnLevelComplete(TColorByNumber* picture);
    // The host goes on with the next level.
    void NotifyFinished();
    // A "time bonus" caption and 100 points; nothing in this game calls it.
    void TimeBonus();
    // With the timer switch on, n x 5 seconds more; nothing in this game reports it.
    void OnBonusTime(int32_t count);

    // ---- listeners ---------------------------------------------------------------------
    int32_t GetType() const override { return 1; }
    void OnClick(int32_t parentId, TMyWindow* parent, int32_t buttonId, TMyButton* button) override;
    void OnClosed(TFlyWindow* window, int32_t id, int32_t result) override;
    void OnShow(TFlyWindow* window, int32_t id) override;
    void OnHide(TFlyWindow* window, int32_t id) override;
    void OnEffectFinished(DrawObject& effect) override;
    void OnEffectStarted(DrawObject& effect) override;
    // The error drops shown again, and a changed time limit applied to the level.
    void OnSettingsChanged() override;
    void OnMouseDown(TMyWindow*, const TWindowMouseEvent&) override { mSwallowClicks = 0; }
    void OnTutorialDone(const std::string& key) override;
    void OnTweenFinished(TTween& tween) override;
    void OnColorSelected(int32_t color) override;
    void OnColorCompleted(int32_t color) override;
    void OnSliderChanged(int32_t id, float value, TBaseSlider* slider) override;
    void OnSliderReleased(int32_t id, float value, TBaseSlider* slider) override;
    void OnOffsetChanged(TPaintByNumberOffsetTable* table, const float* fractions) override;
    void OnRegionFilled(TPictureRegion* region) override;
    // Lights the drops of the errors made.
    void OnWrongColor(TPictureRegion* region) override;

    // Restarts the tip tween: the tip of that number after `delay` seconds, in place of a
    // pending one.
    void ScheduleTip(float delay, int32_t tip);
    // The tutorial tip of that key, with the sound "showtutorial".
    void ShowTip(const std::string& key);
    void UpdateArrowButtons();

    // ---- what the screens and tests read -----------------------------------------------
    int32_t GetState() const { return mState; }
    int32_t GetGameType() const { return mGameType; }
    int32_t GetStageIndex() const { return mStageIndex; }
    int32_t GetLevelIndex() const { return mLevelIndex; }
    TStageInfo* GetStage() const { return mStage; }
    TLevelInfoMosaic* GetLevel() const { return mLevel; }
    TColorByNumber& GetPicture() { return mPicture; }
    TColorsTableGrid& GetColorTable() { return mColorTable; }
    TPaintByNumberOffsetTable& GetOffsetTable() { return mOffsetTable; }
    const TLevelResult& GetResult() const { return mResult; }
    const TLevelStats& GetStats() const { return mStats; }
    int32_t GetStageAdvance() const { return mStageAdvance; }
    int32_t GetSwallowClicks() const { return mSwallowClicks; }
    int32_t GetHintCount() const { return mHintCount; }
    bool IsNoHintUsed() const { return mNoHintUsed != 0; }
    bool IsLevelCompleteHandled() const { return mLevelCompleteHandled != 0; }
    bool IsCompleteDetected() const { return mCompleteDetected != 0; }
    bool IsTimeOver() const { return mTimeOver != 0; }
    float GetElapsed() const { return mElapsed; }
    TMyWindow* GetLevelCompleteWindow() const { return mLevelCompleteWindow; }
    TShadow* GetShadow() const { return mShadow.get(); }
    const TTimeCounter& GetTimer() const { return mTimer; }
    const float* GetBackColor() const { return mBackColor; }
    const TTween& GetTipTween() const { return mTipTween; }
    int32_t GetPendingTip() const { return mTipNumber; }
    TTimedDrawList& GetHintEffects() { return mHintEffects; }
    TTimedDrawList& GetEffects() { return mEffects; }
    const std::vector<TMyImage*>& GetErrorMarkers() const { return mErrorMarkers; }
    TBaseSlider* GetScaleSlider() const { return mScaleSlider; }
    TBaseSlider* GetBackSlider() const { return mBackSlider; }
    TMyButton* GetHintButton() const { return mHintButton; }
    TMyButton* GetMenuButton() const { return mMenuButton; }
    TMyButton* GetRescaleButton() const { return mRescaleButton; }
    TMyButton* GetColorUpButton() const { return mColorUpButton; }
    TMyButton* GetColorDownButton() const { return mColorDownButton; }
    TSimpleTextImage* GetGameTypeLabel() const { return mGameTypeLabel; }
    TSimpleTextImage* GetTimerLabel() const { return mTimerLabel; }
    TMyImage* GetBackImage() const { return mBackImage; }

private:
    // The host window (window 4), or null.
    static TMyWindow* HostWindow();
    void CreateControls(TMyWindow* host);
    void ForgetControls();
    // The number of error markers shown: the level's "maxerrors" when at least 1, else
    // the profile's error limit.
    int32_t ErrorMarkerCount() const;
    void ShowErrorMarkers();
    // The level's time with the profile's difficulty: its cells times the seconds per cell
    // while the timer switch is on, else 0 (untimed).
    float TimeLimit() const;
    // The countdown from the level's time; an untimed level's clock stands at 0.
    void StartTimer();
    // The first markers, one per error of the picture, lit; the others not.
    void LightErrorMarkers();
    void SetZoomSliderFromPicture();
    void ShowFlyHintText();
    void ScheduleLevelTips();
    // The level's pattern: the timer label's text for the remaining time.
    void UpdateTimerLabel(float seconds);
    void OnTimeOver();

    // Input.
    void GiveHint();
    // The centres of the candidates' number rectangles that lie inside the view.
    std::vector<TPoint> HintTargets(const std::vector<TPictureRegion*>& candidates) const;

    // Completion.
    void RunFinishingSequence();
    void CountStars();
    // A new shadow fading in to 0.6 and staying, in place of the old one.
    void ShowShadow();
    void HideShadow();
    // A board message (window 313) with that text key, after one second.
    void OpenBoardMessage(const std::string& messageKey);
    // The main menu or the map in place of the board window, through the first fader.
    void ShowScreen(TMyWindow* screen);
    void OnLevelCompleteClosed(int32_t result);
    void OnGameMenuClosed(int32_t result);
    void DeleteProgressFile();

    TBaseSlider* mScaleSlider = nullptr;
    TBaseSlider* mBackSlider = nullptr;
    TMyButton* mRescaleButton = nullptr;
    TMyButton* mColorUpButton = nullptr;
    TMyButton* mColorDownButton = nullptr;
    TPaintByNumberOffsetTable mOffsetTable;
    TTimedDrawList mHintEffects;
    TTimedDrawList mEffects;
    uint8_t mLevelCompleteHandled = 0;
    TColorByNumber mPicture;
    int32_t mGameType = 0;
    int32_t mState = kBoardIdle;
    TMyButton* mMenuButton = nullptr;
    TMyButton* mHintButton = nullptr;
    TSimpleTextImage* mGameTypeLabel = nullptr;
    TSimpleTextImage* mTimerLabel = nullptr;
    TColorsTableGrid mColorTable;
    // Where the button went down, for a drag over the palette.
    int32_t mPressY = 0;
    TStageInfo* mStage = nullptr;
    // Both 0 until the first level start: the first Enter reads them for its music.
    int32_t mStageIndex = 0;
    int32_t mLevelIndex = 0;
    TLevelInfoMosaic* mLevel = nullptr;
    // The open level-complete dialog; the window manager owns it.
    TMyWindow* mLevelCompleteWindow = nullptr;
    TLevelResult mResult;
    float mElapsed = 0.0f;
    uint8_t mCompleteDetected = 0;
    // The level's time ran out: the picture takes no more paint until the level starts again.
    uint8_t mTimeOver = 0;
    std::unique_ptr<TShadow> mShadow;
    int32_t mStageAdvance = 1;
    uint8_t mNoShuffleUsed = 0;
    uint8_t mNoHintUsed = 0;
    TTimeCounter mTimer;
    std::vector<TMyImage*> mErrorMarkers;
    int32_t mSwallowClicks = 0;
    // The host's pauses not yet resumed, counted in the pause count too.
    int32_t mHostPauses = 0;
    int32_t mHintCount = 0;
    TLevelStats mStats;
    TTween mTipTween;
    int32_t mTipNumber = 0;
    StaticImage mShadowImage;
    TMyImage* mBackImage = nullptr;
    float mBackColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

// The board, made on first use.
TBoardMahjong* GetBoard();
bool BoardExists();
void DestroyBoard();
// Start-up: the level score, the pairs-in-ten-seconds count, the spare counter and the
// count of levels completed of the reward statistics, zeroed.
void ResetBoardStatistics();
