#include "screens/pause_window.h"

#include "ui/window_manager.h"

namespace {
constexpr int32_t kKeySpace = 32;
constexpr int32_t kKeyEscape = 27;
}  // namespace

TPauseWindow::TPauseWindow() : TClassicWindow("ui/pause.xml") { mId = kWindowId; }

TPauseWindow::~TPauseWindow() = default;

void TPauseWindow::LoadFromXml(const std::string& path, bool loadFile) {
    TClassicWindow::LoadFromXml(path, loadFile);
    SetChildrenDisabled(true);
}

bool TPauseWindow::OnKeyUp(const TWindowKeyEvent& key) {
    if (key.key != kKeySpace && key.key != kKeyEscape) return false;
    Close(0);
    return true;
}

void OpenPauseScreen() {
    // A second loss without a gain between them would leave a pause window that no gain
    // takes out.
    TMyWindowManager* manager = GetWindowManager();
    if (manager->FindWindowById(TPauseWindow::kWindowId) != nullptr) return;
    manager->AddTopWindow(MakeWindow<TPauseWindow>().release(), 0.0f);
}

void ClosePauseScreen() { delete GetWindowManager()->CloseWindowById(TPauseWindow::kWindowId); }
