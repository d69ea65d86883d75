#pragma once
// Scene tests that draw: the drawing sandbox (software renderer, render targets read back)
// with a save folder, the engine's process-wide lists emptied before and after and the
// scene generator seeded; for the shipped rooms, the build's staged asset tree in place of
// the sandbox's assets/.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "audio/al_sound_system.h"
#include "audio/sound_manager.h"
#include "core/environment.h"
#include "gfx/video_fixture.h"
#include "scene/engine_context.h"
#include "scene_fixture.h"

class SceneVideoTest : public VideoTest {
protected:
    explicit SceneVideoTest(uint32_t seed = 7) : mSeed(seed) {}

    void SetUp() override {
        VideoTest::SetUp();
        GetAppEnvironment()->CreateUserFolders();
        ResetSceneEngine(mSeed);
    }
    void TearDown() override {
        ReleaseSceneGlobals();
        if (SoundManagerExists()) DestroySoundManager();
        DestroyAlSoundSystem();
        DestroyEngineFactories();
        VideoTest::TearDown();
    }

    // The staged asset tree as assets/; a fatal failure, naming what, when any of the files
    // (below the tree) has not been generated.
    void LinkStagedAssets(std::initializer_list<const char*> needed, const std::string& what) {
        const std::string staged = LUMOVEX_BINARY_DIR "/assets/";
        for (const char* name : needed) {
            if (!std::filesystem::exists(staged + name)) FAIL() << "the staged " << what << " has not been generated";
        }
        ASSERT_TRUE(Box().Link(staged, "assets"));
    }

private:
    uint32_t mSeed;
};
