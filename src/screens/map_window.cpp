/*
 * Shows the stages of the current game mode page by page and turns a click on a tile into the
 * stage and level the board window plays. Each change of page goes through GoToPage, which clamps
 * the index, rebuilds the tiles and brings the dots and the arrow buttons into line. The profile's
 * progress record is the shared state: OnShow and the mode tabs take the page from it, and
 * SelectTile writes the choice into it before the board window opens. LoadFromXml has to run
 * before OnShow, because the tiles are placed from the preview position it reads.
 */
#include "screens/map_window.h"

#include <algorithm>

#include "audio/shared_ops.h"
#include "audio/sound_manager.h"
#include "core/log.h"
#include "game/profile_keys.h"
#include "game/settings.h"
#include "game/stages.h"
#include "game/user_info.h"
#include "screens/screen_controls.h"
#include "screens/screen_flow.h"
#include "screens/tutorial_window.h"
#include "ui/my_button.h"
#include "ui/point_page_shower.h"
#include "ui/window_manager.h"

namespace {

enum : int32_t {
    kMenuButtonId = 1,
    kPrevPageButtonId = 20,
    kNextPageButtonId = 21,
    kMixedModeButtonId = 100,
    kUsualModeButtonId = 101,
};

constexpr float kTipDelay = 1.5f;
constexpr const char* kTipSound = "showtutorial";

bool UsualList() { return GetUserInfo()->GetCurrentModeIndex() == 1; }

std::string PlayerFolder() {
    const TMySettings* settings = GetSettings();
    return settings != nullptr ? settings->GetUserIdText() : std::string();
}

}  // namespace

TMapWindow::TMapWindow() : TClassicWindow("ui/map.xml") { mId = kMapWindowId; }

TMapWindow::~TMapWindow() = default;

void TMapWindow::LoadFromXml(const std::string& path, bool loadFile) {
    TClassicWindow::LoadFromXml(path, loadFile);
    // Set again after the base class has read the description, so the window keeps the id that the
    // tips are shown for.
    mId = kMapWindowId;
    SetBackgroundCached(true);
    mNextPage = FindControl<TMyButton>(*this, "nextpage");
    mPrevPage = FindControl<TMyButton>(*this, "prevpage");
    mMenu = FindControl<TMyButton>(*this, "menu");
    mMixed = FindControl<TMyButton>(*this, "mixed");
    mUsual = FindControl<TMyButton>(*this, "usual");
    for (TMyButton* tab : {mMixed, mUsual}) {
        if (tab == nullptr) continue;
        tab->SetButtonListener(this);
        tab->SetAutoDraw(false);
    }
    // Without a "Prev" box both offsets stay 0.
    if (const TUIBaseBox* preview = mHolder->FindBox("Prev")) {
        mPreviewX = preview->x;
        mPreviewY = preview->y;
    }
    mPageDots = new TPointPageShower(this);
    mPageDots->SetupFromBox(mHolder->FindBox("pagescounter"));
    // Two listeners with two jobs: the first brings the release over the dots to OnMouseUp, the
    // second lets CanChangePage refuse a turn.
    mPageDots->SetListener(this);
    mPageDots->SetPageListener(this);
}

int32_t TMapWindow::GetPageCount() const { return static_cast<int32_t>(GetStageList(UsualList()).size()); }

void TMapWindow::OnShow() {
    mCurrentPage = GetModeProgress()->stageIndex;
    GoToPage(mCurrentPage);
    mTipTimerA = kTipDelay;
    mTipTimerB = kTipDelay;
    if (SoundManagerExists()) {
        TSoundManager* sounds = GetSoundManager();
        // Music already playing is left alone, so that coming back to the map does not start the
        // track again.
        if (!sounds->IsMusicPlaying("mainmenu")) sounds->PlayMusic("mainmenu");
    }
}

void TMapWindow::OnHide() { CloseTutorialTip(0); }

void TMapWindow::GoToPage(int32_t page) {
    // The stored stage index comes from a file and the page count from the mode's list.
    const int32_t count = GetPageCount();
    // With 5 stages, page 7 becomes 4 and page -1 becomes 0. An empty list must not reach
    // std::clamp: its upper bound would be -1, below the lower one, which is undefined behaviour.
    mCurrentPage = count > 0 ? std::clamp(page, 0, count - 1) : 0;
    mTiles.Build(mCurrentPage, GetUserInfo()->GetCurrentModeIndex(), mPreviewX, mPreviewY, PlayerFolder());
    if (mPageDots != nullptr) {
        // The count can change with the mode, so it is handed over on each call, ahead of the page
        // that has to lie inside it.
        mPageDots->SetPageCount(count);
        mPageDots->SetCurrentPage(mCurrentPage);
        mPageDots->LayoutDots();
    }
    UpdatePageButtons();
}

void TMapWindow::UpdatePageButtons() {
    // With an empty list the test is 0 >= -1 and with a single page 0 >= 0, so in both cases
    // neither arrow can be used.
    if (mNextPage != nullptr) mNextPage->SetDisabled(mCurrentPage >= GetPageCount() - 1);
    if (mPrevPage != nullptr) mPrevPage->SetDisabled(mCurrentPage == 0);
}

// The next button and the dots share this lock. A refusal has a side effect, the tip, so call it
// only in answer to something the player did.
bool TMapWindow::FirstStageDoneOrTip() {
    if (GetModeProgress()->IsFirstStageDone(UsualList())) return true;
    ShowTutorialHint(kTipMapLockedCities, false, -1, kTipSound);
    return false;
}

void TMapWindow::OnClick(int32_t, TMyWindow*, int32_t buttonId, TMyButton*) {
    switch (buttonId) {
        case kMenuButtonId:
            CloseTutorialTip(0);
            ShowMainMenuScreen();
            break;
        case kPrevPageButtonId:
            if (mCurrentPage > 0) GoToPage(mCurrentPage - 1);
            break;
        case kNextPageButtonId:
            // Returning here, before the tip is closed, keeps the locked tip that the check has
            // just shown on the screen.
            if (!FirstStageDoneOrTip()) return;
            CloseTutorialTip(0);
            if (mCurrentPage < GetPageCount() - 1) GoToPage(mCurrentPage + 1);
            break;
        case kMixedModeButtonId:
        case kUsualModeButtonId:
            // The mode is switched first because GoToPage takes the page count and the tiles from
            // the current mode. A click on the tab already shown leads back to the page of the
            // stored stage.
            GetUserInfo()->SetCurrentMode(buttonId == kUsualModeButtonId ? 1 : 0);
            GoToPage(GetModeProgress()->stageIndex);
            break;
        default:
            break;
    }
}

bool TMapWindow::GetStateOverride(TMyButton* button, int32_t* state) {
    if (button == nullptr || state == nullptr) return false;
    bool otherMode = false;
    if (button == mMixed || button == mUsual) {
        // With mode 1 current, the mixed tab compares 1 with 0 and counts as the other mode, while
        // the usual tab compares 1 with 1 and does not.
        otherMode = GetUserInfo()->GetCurrentModeIndex() != (button == mUsual ? 1 : 0);
    }
    // The first match wins, so the other mode's tab still shows a press or a hover and looks
    // disabled only at rest. This is a look alone: the tab itself is not disabled here and can be
    // clicked.
    if (button->IsPressed() || button->IsForcedDown()) {
        *state = kButtonDown;
    } else if (button->IsDisabled()) {
        *state = kButtonDisabled;
    } else if (button->IsHovered()) {
        *state = kButtonOver;
    } else {
        *state = otherMode ? kButtonDisabled : kButtonNormal;
    }
    return true;
}

bool TMapWindow::CanChangePage() { return FirstStageDoneOrTip(); }

void TMapWindow::OnMouseUp(TMyWindow* window, const TWindowMouseEvent&) {
    if (window != mPageDots || mPageDots == nullptr) return;
    // The dots hold their own page number, and the window follows it after the release. Equal
    // numbers mean no turn, and the tiles are then not built again.
    if (mPageDots->GetCurrentPage() != mCurrentPage) GoToPage(mPageDots->GetCurrentPage());
}

void TMapWindow::OnMouseDown(const TWindowMouseEvent& event) {
    TClassicWindow::OnMouseDown(event);
    if ((event.buttons & kMouseButtonLeft) != 0) mTiles.OnPress(event.x, event.y);
}

void TMapWindow::OnMouseMove(const TWindowMouseEvent& event) {
    TClassicWindow::OnMouseMove(event);
    mTiles.OnMove(event.x, event.y);
}

void TMapWindow::OnMouseLeave() {
    TClassicWindow::OnMouseLeave();
    // The cards hear no move while the pointer is elsewhere: they let go of it as at a release.
    mTiles.OnRelease();
}

void TMapWindow::OnMouseUp(const TWindowMouseEvent& event) {
    TClassicWindow::OnMouseUp(event);
    if ((event.buttons & kMouseButtonLeft) == 0) return;
    // The cards let go before the hit test, so a release beside every tile also ends the press.
    mTiles.OnRelease();
    // A release carries the screen position.
    if (const TLayoutItem* tile = mTiles.HitTest(event.x - mX, event.y - mY)) SelectTile(*tile);
}

void TMapWindow::SelectTile(const TLayoutItem& tile) {
    // While the screen fades, a second click would ask for a second board window.
    if (GetWindowManager()->GetCurrentFader() != nullptr) return;
    // A picture that did not load has nothing to paint and nothing to keep.
    if (tile.IsMissing()) return;
    PlaySoundIfNamed("mapselectboard");
    TModeProgress* progress = GetModeProgress();
    // ShowRoomScreen takes no arguments: the choice travels through the progress record, so both
    // indices have to be written before the call.
    progress->stageIndex = mCurrentPage;
    progress->levelIndex = tile.GetLevelIndex();
    CloseTutorialTip(0);
    ShowRoomScreen();
}

bool TMapWindow::Update(float seconds) {
    TClassicWindow::Update(seconds);
    mTiles.UpdatePreviews(seconds);
    const bool timerARunning = mTipTimerA > 0.0f;
    if (timerARunning) {
        // A timer at zero is skipped from then on, so each tip is asked for once per OnShow, which
        // sets the timers anew.
        mTipTimerA -= seconds;
        if (mTipTimerA <= 0.0f) {
            mTipTimerA = 0.0f;
            ShowTutorialHint(kTipMapClickToPlay, true, kMapWindowId, kTipSound);
        }
    }
    // Both timers start at 1.5 and lose the same seconds, so they run out in the same frame: with
    // steps of 0.5, in the third. The tip on how to play is asked for first, the one about the
    // next stage after it.
    if (mTipTimerB > 0.0f) {
        mTipTimerB -= seconds;
        if (mTipTimerB <= 0.0f) {
            mTipTimerB = 0.0f;
            mTipTimerA = 0.0f;
            if (GetModeProgress()->HasMoreThanFourDone(UsualList())) {
                ShowTutorialHint(kTipMapClickToNextStage, true, kMapWindowId, kTipSound);
            }
        }
    }
    return false;
}

void TMapWindow::ReloadTextures() {
    LogPrintf(GetLog(), "reload textures");
    TClassicWindow::ReloadTextures();
    mTiles.RestartPreviews(PlayerFolder());
}

void TMapWindow::DrawSelf() {
    TClassicWindow::DrawSelf();
    // The mode tabs lie under their labels, so the window draws them itself, in the looks
    // GetStateOverride gives them: the shown set's tab normal, the other's disabled.
    for (TMyButton* tab : {mMixed, mUsual}) {
        if (tab == nullptr) continue;
        // The window's position is set as the origin for this one draw and taken back right after
        // it.
        tab->SetDrawOrigin(mX, mY);
        tab->Draw();
        tab->SetDrawOrigin(0, 0);
    }
    mTiles.Draw(mX, mY);
}

void ShowMapScreen() { GetWindowManager()->ShowWindow(MakeWindow<TMapWindow>().release(), true, 1); }
