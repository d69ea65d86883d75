#pragma once
// Tests of the game's screens: the drawing sandbox with the game's own asset tree (the
// text assets of the source tree, the pictures, fonts and sounds the build made), the
// services a screen stands on (terminology, the global description, fonts, difficulty
// settings, stages and tilesets, the settings object with its save folder, a sound manager
// whose requests are written down, the screen fader), and the steps a player takes: time
// passing, a click in the middle of a control, a key. A screen can be read back into a PNG
// under the build's "screenshots" folder, for a person to look at.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "core/environment.h"
#include "data/terminology.h"
#include "data/xml.h"
#include "game/difficulty.h"
#include "game/settings.h"
#include "game/stages.h"
#include "game/tile_set.h"
#include "game/user_info.h"
#include "gfx/cursors.h"
#include "gfx/fader.h"
#include "gfx/fonts/font_registry.h"
#include "gfx/video_fixture.h"
#include "ui/ui_info_holder.h"
#include "ui/window_manager.h"
#include "ui/window_probe.h"

namespace screentest {

namespace fs = std::filesystem;

// What the screens asked the sound manager for, in order: "sound x", "music x", "stop".
class TSoundRequests : public TSoundRequestListener {
public:
    void OnPlaySound(const std::string& id) override { calls.push_back("sound " + id); }
    void OnPlayMusicList(const std::string& name, bool) override { calls.push_back("list " + name); }
    void OnPlayMusic(const std::string& id) override { calls.push_back("music " + id); }
    void OnStopMusic() override { calls.push_back("stop"); }
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call ? 1 : 0;
        return n;
    }
    std::vector<std::string> calls;
};

// A fly-in window's listener that writes down what it hears: "shown 24", "closed 24 1".
class TFlyLog : public TFlyWindowListener {
public:
    void OnClosed(TFlyWindow*, int32_t id, int32_t result) override {
        calls.push_back("closed " + std::to_string(id) + " " + std::to_string(result));
    }
    void OnShow(TFlyWindow*, int32_t id) override { calls.push_back("shown " + std::to_string(id)); }
    void OnHide(TFlyWindow*, int32_t id) override { calls.push_back("hidden " + std::to_string(id)); }
    std::vector<std::string> calls;
};

class ScreenTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        DestroyWindowManager();
        const fs::path source = fs::path(LUMOVEX_SOURCE_DIR) / "assets";
        const fs::path staged = fs::path(LUMOVEX_BINARY_DIR) / "assets";
        fs::remove_all(Box().Path("assets"));
        fs::create_directory(Box().Path("assets"));
        for (const fs::path& tree : {source, staged}) {
            if (!fs::exists(tree)) continue;
            for (const auto& entry : fs::directory_iterator(tree)) {
                const fs::path link = fs::path(Box().Path("assets")) / entry.path().filename();
                if (fs::exists(fs::symlink_status(link))) continue;
                if (entry.is_directory()) {
                    fs::create_directory_symlink(entry.path(), link);
                } else {
                    fs::create_symlink(entry.path(), link);
                }
            }
        }
        mArt = fs::exists(staged / "textures" / "menus" / "mainmenu.png") && fs::exists(staged / "fonts" / "default.txt");
        GetAppEnvironment()->CreateUserFolders();
        GlobalUIHolder().Clear();
        ASSERT_TRUE(GlobalUIHolder().LoadFile("ui/interface.xml"));
        ASSERT_TRUE(GetTerminology()->Load("termins.xml"));
        TiXmlDocument* document = nullptr;
        if (TiXmlElement* root = LoadXmlRoot("fonts.xml", document)) GetFontRegistry()->Load(root);
        delete document;
        LoadDifficultyTables("settings.xml");
        LoadStages("stages.xml");
        LoadTileSets("tilesets/tilesets.xml");
        GetUserInfo()->Reset();
        CreateSettings("mysettings");
        GetSoundManager()->SetRequestListener(&mSounds);
        TMyWindowManager* manager = GetWindowManager();
        manager->AddFader(std::make_unique<TFaderShadow>(manager));
    }
    void TearDown() override {
        DestroyWindowManager();
        if (SoundManagerExists()) GetSoundManager()->SetRequestListener(nullptr);
        DestroySoundManager();
        DestroySettings();
        GetUserInfo()->Reset();
        GetUserInfo()->SetListener(nullptr);
        GetUserInfo()->GetPaintSettings() = TBasePaintByNumberSettings();
        FreeTileSets();
        FreeStages();
        SetStageLevelCountsSource(nullptr);
        DestroyDifficultyTables();
        DestroyGameCursors();
        GlobalUIHolder().Clear();
        DestroyTerminology();
        DestroyFontRegistry();
        VideoTest::TearDown();
    }

    // The manager's updates for that long, in 16 ms steps.
    static void Pump(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.016f) GetWindowManager()->Update(0.016f);
    }
    // Until the window is shown (a fly-in window has arrived), for at most two seconds.
    template <class Window>
    static void PumpUntilShown(const Window& window) {
        for (int i = 0; i < 125 && window.GetState() != kFlyShown; ++i) GetWindowManager()->Update(0.016f);
        ASSERT_EQ(window.GetState(), kFlyShown);
    }
    // A click in the middle of a control, as the frame loop hands it on.
    static void Click(const TMyWindow& control) {
        int32_t x = 0;
        int32_t y = 0;
        control.GetAbsolutePosition(x, y);
        ClickAt(x + control.GetWidth() / 2, y + control.GetHeight() / 2);
    }
    static void ClickAt(int32_t x, int32_t y) {
        controltest::Send(kMsgMotion, 0, x, y);
        controltest::Send(kMsgLeftDown, 1, x, y);
        controltest::Send(kMsgLeftUp, 1, x, y);
    }
    // The screen as the frame loop draws it, read back; with the art staged also written
    // to "screenshots/<name>.png" in the build folder.
    std::vector<uint32_t> Screenshot(const std::string& name) {
        BeginTarget(1366, 768, 0xFF000000);
        GetWindowManager()->Draw();
        std::vector<uint32_t> pixels = ReadTarget();
        if (mArt) {
            const fs::path folder = fs::path(LUMOVEX_BINARY_DIR) / "screenshots";
            fs::create_directories(folder);
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 1366, 768, 32, 1366 * 4,
                                                                      SDL_PIXELFORMAT_ARGB8888);
            EXPECT_EQ(IMG_SavePNG(surface, (folder / (name + ".png")).string().c_str()), 0) << IMG_GetError();
            SDL_FreeSurface(surface);
        }
        return pixels;
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) {
        return pixels[static_cast<size_t>(y * 1366 + x)];
    }

    bool mArt = false;
    TSoundRequests mSounds;
};

}  // namespace screentest
