/*
 * Runs the in-game menu: lays out its buttons, pages through tilesets and turns clicks into a
 * result for the listener. LoadFromXml collects the controls and finds the starting tileset, then
 * StepPreview sets the arrows and SelectPreview the tileset that DrawSelf paints. OnClick either
 * closes with the button's id or opens a dialog with this window as listener. OnClosed then
 * receives that dialog's end and uses the mResult left by the click.
 */
#include "screens/game_menu_window.h"

#include <algorithm>

#include "game/board_mahjong.h"
#include "game/stages.h"
#include "game/tile_set.h"
#include "screens/screen_controls.h"
#include "screens/screen_flow.h"
#include "ui/my_button.h"
#include "ui/ui_base_box.h"
#include "ui/window_manager.h"

namespace {

// The menu buttons, in their layout order.
constexpr const char* kMenuButtonNames[] = {
    "gamemenu_options",          "gamemenu_help",     "gamemenu_quit",        "gamemenu_continue",
    "gamemenu_replay",           "gamemenu_changedifficulty", "gamemenu_selectlevel",
};

int32_t TileSetCount(const TGameType* type) { return type != nullptr ? static_cast<int32_t>(type->tilesets.size()) : 0; }

}  // namespace

TGameMenuWindow::TGameMenuWindow(const std::string& path, TFlyWindowListener* listener) : TFlyWindow(listener, path) {
    mId = kWindowId;
}

TGameMenuWindow::~TGameMenuWindow() = default;

void TGameMenuWindow::LoadFromXml(const std::string& path, bool loadFile) {
    TFlyWindow::LoadFromXml(path, loadFile);
    // The list is emptied first so that loading again does not keep earlier button pointers.
    mMenuButtons.clear();
    for (const char* name : kMenuButtonNames) {
        // A button the description lacks is skipped, so the layout shares the gaps among those
        // found.
        if (TMyButton* button = FindControl<TMyButton>(*this, name)) mMenuButtons.push_back(button);
    }
    if (const TUIBaseBox* box = mHolder->FindBox("gamemenu_box")) LayOutButtons(box->x, box->y, box->w, box->h);
    SetButtonsListener(this);

    mGameType = FindGameType(GetBoard()->GetGameType());
    const TUIBaseBox* preview = mHolder->FindBox("preview");
    mPreviewX = preview != nullptr ? preview->x : 0;
    mPreviewY = preview != nullptr ? preview->y : 0;
    mPrev = FindControl<TMyButton>(*this, "prev");
    mNext = FindControl<TMyButton>(*this, "next");
    // The menu opens on the tileset chosen now (the level's, or the one last chosen here).
    mPreviewIndex = 0;
    if (mGameType != nullptr) {
        const TTileSet* current = GetCurrentTileSet();
        const std::vector<std::string>& names = mGameType->tilesets;
        const auto found = current != nullptr ? std::find(names.begin(), names.end(), current->name) : names.end();
        // With no current tileset, or one this game type does not list, the index stays 0.
        if (found != names.end()) mPreviewIndex = static_cast<int32_t>(found - names.begin());
    }
    // A step of 0 moves nothing but sets the arrows' state and selects the tileset.
    StepPreview(0);
}

void TGameMenuWindow::LayOutButtons(int32_t x, int32_t y, int32_t w, int32_t h) {
    const int32_t n = static_cast<int32_t>(mMenuButtons.size());
    if (n == 0) return;
    int32_t heights = 0;
    int32_t widths = 0;
    for (const TMyButton* button : mMenuButtons) {
        heights += button->GetHeight();
        widths += button->GetWidth();
    }
    // There is one more gap than buttons. Three buttons of height 40 in h = 200 leave 80, so the
    // gap is 80 / 4 = 20 and the tops are y + 20, y + 80 and y + 140.
    const int32_t verticalGap = heights < h ? (h - heights) / (n + 1) : 0;
    int32_t top = y + verticalGap;
    std::vector<int32_t> tops;
    for (const TMyButton* button : mMenuButtons) {
        tops.push_back(top);
        // The top advances only while this button ends above the rectangle's bottom; otherwise the
        // next button gets the same top. Four buttons of height 40 in h = 100 have no gap and get
        // the offsets 0, 40, 80 and 80.
        if (top + button->GetHeight() < y + h) top += button->GetHeight() + verticalGap;
    }
    const bool across = widths < w;
    const int32_t horizontalGap = across ? (w - widths) / (n + 1) : 0;
    int32_t left = x + horizontalGap;
    for (int32_t i = 0; i < n; ++i) {
        TMyButton* button = mMenuButtons[static_cast<size_t>(i)];
        // The tops above apply in both cases, so buttons that fit across descend in steps. Three
        // of width 100 in w = 400 have a gap of 25 and start at x + 25, x + 150 and x + 275.
        const int32_t buttonX = across ? left : x + (w - mMenuButtons.front()->GetWidth()) / 2;
        button->SetPosition(buttonX, tops[static_cast<size_t>(i)]);
        left += button->GetWidth() + horizontalGap;
    }
}

void TGameMenuWindow::SelectPreview() {
    mPreviewTileSet = nullptr;
    // Without a real choice the current tileset is left alone and the null pointer keeps DrawSelf
    // from painting a preview. The size check also keeps the index below valid.
    if (mGameType == nullptr || mGameType->tilesets.size() <= 1 || !mGameType->canChange) return;
    mPreviewTileSet = SelectTileSetByName(mGameType->tilesets[static_cast<size_t>(mPreviewIndex)]);
}

void TGameMenuWindow::StepPreview(int32_t delta) {
    const int32_t count = TileSetCount(mGameType);
    // The inner max keeps the upper bound from falling to -1 when there are no tilesets, since
    // clamp needs its bounds in order. With three tilesets, a step of 1 from index 2 stays at 2.
    mPreviewIndex = std::clamp(mPreviewIndex + delta, 0, std::max(0, count - 1));
    if (mNext != nullptr) mNext->SetDisabled(mPreviewIndex >= count - 1);
    if (mPrev != nullptr) mPrev->SetDisabled(mPreviewIndex == 0);
    SelectPreview();
}

void TGameMenuWindow::HideMenu() {
    mVisible = false;
    mHovered = false;
}

void TGameMenuWindow::OnClick(int32_t, TMyWindow*, int32_t buttonId, TMyButton*) {
    // Ids outside 1 to 9 are dropped before they can overwrite mResult.
    if (buttonId < kOptionsId || buttonId > kSelectLevelId) return;
    mResult = buttonId;
    switch (buttonId) {
        case kOptionsId:
            HideMenu();
            ShowOptionsWindow(this);
            break;
        case kHelpId:
            HideMenu();
            ShowHelpWindow(this);
            break;
        case kQuitId: {
            HideMenu();
            auto question = MakeWindow<TFlyWindow>(this, "ui/quitgame.xml");
            // OnClosed tells the quit question from the other dialogs by this id.
            question->SetId(kQuitQuestionId);
            GetWindowManager()->AddTopWindow(question.release(), 0.0f);
            break;
        }
        case kContinueId:
        case kReplayId:
        case kSelectLevelId:
            Close(buttonId);
            break;
        case kPrevId:
            StepPreview(-1);
            break;
        case kNextId:
            StepPreview(1);
            break;
        case kDifficultyId:
            // The menu is not hidden here, unlike for options, help and quit.
            ShowSelectDifficultyModeWindow(this);
            break;
        default:
            break;
    }
}

void TGameMenuWindow::OnClosed(TFlyWindow* window, int32_t id, int32_t result) {
    // The menu's own fly-out reaches this operation too.
    if (window == this) return;
    if (id == kQuitQuestionId && result == 1) {
        // mResult still holds the quit button's id from the click that opened the question, so the
        // menu closes with 3.
        Close(mResult);
        return;
    }
    mVisible = true;
}

void TGameMenuWindow::DrawSelf() {
    TFlyWindow::DrawSelf();
    if (mPreviewTileSet == nullptr) return;
    StaticImage& preview = mPreviewTileSet->preview;
    // The box's offset is added to the window's position at each draw, so the preview moves with
    // the window.
    preview.SetPosition(static_cast<float>(GetX() + mPreviewX), static_cast<float>(GetY() + mPreviewY), true);
    preview.Draw(mAlpha);
}

TMyWindow* MakeGameMenuWindow(TFlyWindowListener* listener) {
    return MakeWindow<TGameMenuWindow>("ui/gamemenu.xml", listener).release();
}

void ShowGameMenuWindow(TFlyWindowListener* listener) { GetWindowManager()->AddTopWindow(MakeGameMenuWindow(listener), 0.0f); }
