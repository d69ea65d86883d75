/*
 * Shows the help pages in a flying dialog and lets the player turn them. LoadFromXml finds the
 * buttons and loads the pages, and each page turn in OnClick is followed by UpdateButtons so that
 * the arrows match the new page. Update and DrawSelf work on the current page only, next to the
 * base window's own update and drawing.
 */
#include "screens/help_window.h"

#include "screens/screen_controls.h"
#include "screens/screen_flow.h"
#include "ui/my_button.h"
#include "ui/window_manager.h"

THelpWindow::THelpWindow(TFlyWindowListener* listener) : TFlyWindow(listener, "ui/help.xml") { mId = kWindowId; }

THelpWindow::~THelpWindow() = default;

void THelpWindow::LoadFromXml(const std::string& path, bool loadFile) {
    TFlyWindow::LoadFromXml(path, loadFile);
    mPrev = FindControl<TMyButton>(*this, "help_prev");
    mClose = FindControl<TMyButton>(*this, "help_close");
    mNext = FindControl<TMyButton>(*this, "help_next");
    // Emptied first, so loading again starts from a bare page set.
    mPages.Clear();
    mPages.Load("help.xml");
    UpdateButtons();
}

void THelpWindow::UpdateButtons() {
    const int32_t page = mPages.GetCurrentPage();
    const int32_t count = static_cast<int32_t>(mPages.GetPageCount());
    // Pages count from 0: with five pages, page 4 gives 5 < 5 and the next arrow is hidden.
    ShowControl(mNext, page + 1 < count);
    ShowControl(mPrev, page > 0);
}

void THelpWindow::OnClick(int32_t, TMyWindow*, int32_t buttonId, TMyButton*) {
    switch (buttonId) {
        case kPrevId:
            mPages.PrevPage();
            UpdateButtons();
            break;
        case kNextId:
            mPages.NextPage();
            UpdateButtons();
            break;
        case kCloseId:
            StartFlyOut();
            break;
        default:
            break;
    }
}

bool THelpWindow::Update(float seconds) {
    for (TPageSetAnimation& item : mPages.GetCurrentAnimations()) {
        if (item.animation != nullptr) item.animation->Update(seconds);
    }
    return TFlyWindow::Update(seconds);
}

void THelpWindow::DrawSelf() {
    TFlyWindow::DrawSelf();
    // Set before each draw because the window's position changes in flight.
    mPages.SetOrigin(GetX(), GetY());
    mPages.DrawPage(1.0f, mPages.GetCurrentPage());
}

void ShowHelpWindow(TFlyWindowListener* listener) {
    GetWindowManager()->AddTopWindow(MakeWindow<THelpWindow>(listener).release(), 0.0f);
}
