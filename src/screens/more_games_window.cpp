/*
 * Takes two addresses from the window's description and, on a click, passes the chosen one through
 * OpenLink, which checks it before the opener sees it. The opener is the shell unless
 * SetLinkOpener has replaced it.
 */
#include "screens/more_games_window.h"

#include "audio/shared_ops.h"
#include "core/log.h"
#include "platform/platform.h"
#include "screens/screen_flow.h"
#include "ui/ui_base_box.h"
#include "ui/window_manager.h"

namespace {
// A missing holder or box gives an empty text, which is no web address, so OpenLink refuses it
// later and the load need not fail.
std::string LinkOfBox(const TUIInfoHolder* holder, const char* name) {
    const TUIBaseBox* box = holder != nullptr ? holder->FindBox(name) : nullptr;
    return box != nullptr ? box->param : std::string();
}
}  // namespace

TMoreGamesWindow::TMoreGamesWindow() : TClassicWindow("ui/moregames.xml"), mOpener(&OpenWithShell) {}

TMoreGamesWindow::~TMoreGamesWindow() = default;

void TMoreGamesWindow::LoadFromXml(const std::string& path, bool loadFile) {
    TClassicWindow::LoadFromXml(path, loadFile);
    mFirstLink = LinkOfBox(mHolder.get(), "wgp");
    mSecondLink = LinkOfBox(mHolder.get(), "wgc");
}

void TMoreGamesWindow::SetLinkOpener(TLinkOpener opener) {
    // Null is replaced so that mOpener always holds a target: OpenLink calls it untested, and
    // calling an empty std::function throws.
    mOpener = opener != nullptr ? std::move(opener) : TLinkOpener(&OpenWithShell);
}

bool TMoreGamesWindow::OpenLink(const std::string& link) {
    if (!PlatformIsOpenableUrl(link)) {
        LogPrintf(GetLog(), "moregames: not a web address, not opened: \"%s\"", link.c_str());
        return false;
    }
    // The opener's own answer is dropped, so the true below does not tell that a browser started.
    mOpener(link);
    return true;
}

void TMoreGamesWindow::OnClick(int32_t, TMyWindow*, int32_t buttonId, TMyButton*) {
    switch (buttonId) {
        case kBackId:
            // A second click during the fade would queue a second main menu.
            if (GetWindowManager()->GetCurrentFader() == nullptr) ShowMainMenuScreen();
            break;
        case kFirstLinkId:
            OpenLink(mFirstLink);
            break;
        case kSecondLinkId:
            OpenLink(mSecondLink);
            break;
        default:
            break;
    }
}

void ShowMoreGamesScreen() { GetWindowManager()->ShowWindow(MakeWindow<TMoreGamesWindow>().release(), true, 1); }
