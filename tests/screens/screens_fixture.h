#pragma once
// Tests of the game's screens: the drawing sandbox (software renderer) with the shipped
// window descriptions, terminology, fonts, stages and pictures, the build's staged
// textures and fonts linked in when they have been made, a settings object, and the
// window manager with its screen fader. The helpers drive the windows through the window
// manager, as the frame loop does: updates of 16 ms, clicks as messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/environment.h"
#include "core/log.h"
#include "data/string_utils.h"
#include "data/terminology.h"
#include "game/settings.h"
#include "game/user_info.h"
#include "gfx/fader.h"
#include "gfx/fonts/font_registry.h"
#include "gfx/video_fixture.h"
#include "audio/sound_log_fixture.h"
#include "audio/sound_manager.h"
#include "game/board_mahjong.h"
#include "game/mosaic_star.h"
#include "game/stages.h"
#include "screens/layout_item.h"
#include "screens/tutorial_window.h"
#include "ui/fly_window.h"
#include "ui/ui_info_holder.h"
#include "ui/window_manager.h"
#include "ui/window_probe.h"

namespace screenstest {

namespace fs = std::filesystem;

// Remembers every result a dialog reports.
class TResultLog : public TFlyWindowListener {
public:
    struct TResult {
        TFlyWindow* window;
        int32_t id;
        int32_t result;
    };
    void OnClosed(TFlyWindow* window, int32_t id, int32_t result) override { results.push_back({window, id, result}); }
    std::vector<TResult> results;
};

using audiotest::TSoundLog;

class ScreensTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        DestroyWindowManager();
        const fs::path source = fs::path(LUMOVEX_SOURCE_DIR) / "assets";
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            if (!entry.is_regular_file()) continue;
            const std::string relative = fs::relative(entry.path(), source).string();
            Box().WriteFile("assets/" + relative, testsupport::ReadWholeFile(entry.path().string()));
        }
        const fs::path staged = fs::path(LUMOVEX_BINARY_DIR) / "assets";
        mArt = fs::exists(staged / "textures" / "gui" / "msgbox.png") && fs::exists(staged / "fonts" / "default.txt");
        if (mArt) {
            // A folder the build has not made is left out.
            for (const char* folder : {"textures", "fonts", "pictures"}) {
                Box().Link((staged / folder).string(), std::string("assets/") + folder);
            }
        }
        GlobalUIHolder().Clear();
        ASSERT_TRUE(GlobalUIHolder().LoadFile("ui/interface.xml"));
        GlobalUIHolder().LoadFile("buy.xml");
        ASSERT_TRUE(GetTerminology()->Load("termins.xml"));
        LoadFontList();
        GetAppEnvironment()->CreateUserFolders();
        GetUserInfo()->SetListener(nullptr);
        GetUserInfo()->Reset();
        DestroySettings();
        CreateSettings("mysettings");
        // Workers log; the log is made here, before any of them runs.
        GetLog();
    }
    void TearDown() override {
        JoinPreviewWorkers();
        SetPreviewLoader(nullptr);
        DestroyBoard();
        DestroyTutorialWindow();
        DestroyWindowManager();
        SetBoardScreens(nullptr);
        if (SoundManagerExists()) DestroySoundManager();
        FreeStarRegistry();
        FreeStages();
        DestroySettings();
        GetUserInfo()->Reset();
        GlobalUIHolder().Clear();
        DestroyTerminology();
        DestroyFontRegistry();
        VideoTest::TearDown();
    }

    TMyWindowManager* Manager() { return GetWindowManager(); }
    // A screen made and put on the main stack at once.
    template <class Window>
    Window* OpenScreen() {
        Window* screen = MakeWindow<Window>().release();
        Manager()->ShowWindow(screen, false, 0);
        return screen;
    }
    // Taken away as a change of screen takes the old one.
    void CloseScreen(TMyWindow* screen) {
        screen->Deactivate();
        delete Manager()->RemoveWindow(screen);
    }
    // The screen-change fader of the game (fader 1).
    void AddFader() { Manager()->AddFader(std::make_unique<TFaderShadow>(Manager())); }
    // n updates of 16 ms.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) Manager()->Update(0.016f);
    }
    // Updates until the fly window rests (at most two seconds).
    void RunUntilShown(const TFlyWindow& window) {
        for (int i = 0; i < 125 && window.GetState() != kFlyShown; ++i) Manager()->Update(0.016f);
        ASSERT_EQ(window.GetState(), kFlyShown);
        // The fade-in ends too.
        Run(40);
    }
    // A click at a screen point, as the frame loop hands it on.
    static void ClickAt(int32_t x, int32_t y) {
        controltest::Send(kMsgMotion, 0, x, y);
        controltest::Send(kMsgLeftDown, 1, x, y);
        controltest::Send(kMsgLeftUp, 1, x, y);
    }
    // A click in the middle of a child control of a top-level window.
    static void Click(TMyWindow& window, const std::string& child) {
        TMyWindow* control = window.FindChild(child);
        ASSERT_NE(control, nullptr) << child;
        int32_t x = 0;
        int32_t y = 0;
        control->GetAbsolutePosition(x, y);
        ClickAt(x + control->GetWidth() / 2, y + control->GetHeight() / 2);
    }
    // The window manager's frame at the base size, read back; with LUMOVEX_SHOTS naming a
    // folder, also written there as <name>.png for a person to look at.
    std::vector<uint32_t> DrawScreen(const std::string& name) {
        BeginTarget(1366, 768, 0xFF302418);
        Manager()->Draw();
        return ReadShot(name);
    }
    static uint32_t PixelAt(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) {
        return pixels[static_cast<size_t>(y) * 1366 + static_cast<size_t>(x)];
    }
    // The players' names in list order.
    static std::vector<std::string> PlayerNames() {
        std::vector<std::string> names;
        for (const TPlayerEntry& player : GetSettings()->GetPlayers()) names.push_back(player.name);
        return names;
    }
    // The topmost window of the top list, or null.
    TMyWindow* TopWindow() {
        const std::vector<TMyWindow*>& list = Manager()->GetTopList();
        return list.empty() ? nullptr : list.back();
    }

    bool mArt = false;
};

}  // namespace screenstest
