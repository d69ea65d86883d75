#pragma once
// Tests of the menus: the screens' sandbox with the game data the menus read besides
// (difficulty settings, stages, tilesets), the screen fader, and a sound manager whose
// requests are written down.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "game/difficulty.h"
#include "game/stages.h"
#include "game/tile_set.h"
#include "gfx/cursors.h"
#include "screens/screens_fixture.h"

namespace menutest {

// What the screens asked the sound manager for, in order: "sound x", "music x", "stop".
class TSoundRequests : public TSoundRequestListener {
public:
    void OnPlaySound(const std::string& id) override { calls.push_back("sound " + id); }
    void OnPlayMusic(const std::string& id) override { calls.push_back("music " + id); }
    void OnStopMusic() override { calls.push_back("stop"); }
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call ? 1 : 0;
        return n;
    }
    std::vector<std::string> calls;
};

class MenuTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        LoadDifficultyTables("settings.xml");
        LoadStages("stages.xml");
        LoadTileSets("tilesets/tilesets.xml");
        GetSoundManager()->SetRequestListener(&mSounds);
        AddFader();
    }
    void TearDown() override {
        DestroyWindowManager();
        GetSoundManager()->SetRequestListener(nullptr);
        DestroySoundManager();
        GetUserInfo()->GetPaintSettings() = TBasePaintByNumberSettings();
        FreeTileSets();
        FreeStages();
        SetStageLevelCountsSource(nullptr);
        DestroyDifficultyTables();
        DestroyGameCursors();
        ScreensTest::TearDown();
    }
    // Updates for that long.
    void Pump(float seconds) { Run(static_cast<int>(seconds / 0.016f) + 1); }
    // The window of that id on the main stack, in the top list or waiting there; null
    // when none.
    TMyWindow* Find(int32_t id) { return Manager()->FindWindowById(id); }

    TSoundRequests mSounds;
};

}  // namespace menutest
