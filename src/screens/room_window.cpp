/*
 * Puts the game board on the screen as a window and passes time, drawing and input on to it.
 * Activate attaches the board that GetBoard gives and Deactivate detaches it; OnNextLevel moves
 * the progress on and attaches again. Without a board the forwarding methods do nothing.
 */
#include "screens/room_window.h"

#include "game/board_mahjong.h"
#include "game/settings.h"
#include "game/user_info.h"
#include "screens/screen_flow.h"
#include "ui/window_manager.h"

namespace {
constexpr const char* kBoardBox = "board";
}  // namespace

TRoomWindow::TRoomWindow() : TClassicWindow(TGlobalWindowBox{kBoardBox}) {
    mId = kBoardWindowId;
    mAutoDelete = true;
}

TRoomWindow::~TRoomWindow() = default;

void TRoomWindow::AttachBoard() {
    // The call gets the new board together with the previous one, so mBoard may change only
    // afterwards. The leading :: is needed: without it the name would mean this method.
    TGameBase* board = GetBoard();
    ::AttachBoard(board, mBoard, this);
    mBoard = board;
}

bool TRoomWindow::Update(float seconds) {
    if (mBoard == nullptr) return false;
    mBoard->Update(seconds);
    // The board is updated even while paused; only the window's own update waits. The count is
    // read after the board's update, so a pause begun there already holds in this frame.
    if (mBoard->pauseCount == 0) TClassicWindow::Update(seconds);
    return false;
}

void TRoomWindow::DrawSelf() {
    mBackground.Draw(mAlphaTween.value);
    if (mBoard != nullptr) mBoard->Draw();
}

void TRoomWindow::DrawOver() {
    if (mBoard != nullptr) mBoard->DrawOverlay();
}

void TRoomWindow::OnMouseDown(const TWindowMouseEvent& event) {
    if (mBoard != nullptr) mBoard->OnMouseDown(event);
}

void TRoomWindow::OnMouseMove(const TWindowMouseEvent& event) {
    if (mBoard != nullptr) mBoard->OnMouseMove(event);
}

void TRoomWindow::OnMouseUp(const TWindowMouseEvent& event) {
    if (mBoard != nullptr) mBoard->OnMouseUp(event);
}

void TRoomWindow::OnMouseDrag(const TWindowMouseEvent& event) {
    if (mBoard != nullptr) mBoard->OnDrag(event);
}

void TRoomWindow::OnMouseWheel(const TWindowMouseEvent& event) {
    if (mBoard != nullptr) mBoard->OnWheel(event);
}

void TRoomWindow::OnDoubleClick(const TWindowMouseEvent& event) {
    if (mBoard != nullptr) mBoard->OnDoubleClick(event);
}

void TRoomWindow::Activate() {
    mVisible = true;
    OnShow();
    AttachBoard();
}

void TRoomWindow::Deactivate() {
    if (mBoard != nullptr) DetachBoard(mBoard);
    mVisible = false;
    mHovered = false;
    OnHide();
}

bool TRoomWindow::OnKeyUp(const TWindowKeyEvent& key) {
    if (mBoard != nullptr) mBoard->OnKey(key);
    // True even without a board, so no key counts as unhandled here.
    return true;
}

void TRoomWindow::SetPaused(bool paused) {
    if (mBoard != nullptr) mBoard->SetPaused(paused);
}

void TRoomWindow::OnNextLevel(TGameBase*) {
    TModeProgress* progress = GetModeProgress();
    // -1 stands for no stage yet: stage -1 with level 3 becomes stage 0 with level 4. The progress
    // has to be moved on before AttachBoard asks for the board.
    if (progress->stageIndex == -1) progress->stageIndex = 0;
    ++progress->levelIndex;
    if (TMySettings* settings = GetSettings()) settings->SaveProfile();
    AttachBoard();
}

void ShowRoomScreen() { GetWindowManager()->ShowWindow(MakeWindow<TRoomWindow>().release(), true, 1); }
