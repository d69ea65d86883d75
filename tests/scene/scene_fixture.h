#pragma once
// Scene tests: a sandbox, the engine's process-wide lists emptied before and after, the
// scene generator seeded, and XML elements made from text.

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>

#include "audio/sound_manager.h"
#include "core/environment.h"
#include "scene/executer.h"
#include "scene/engine_context.h"
#include "scene/scene_random.h"
#include "support/sandbox.h"

// Where every scene test starts: the engine's process-wide lists emptied, its executers
// registered and the scene generator seeded.
inline void ResetSceneEngine(uint32_t seed) {
    ReleaseSceneGlobals();
    RegisterExecuters();
    SeedSceneRandom(seed);
}

// The text of a room file of the tests' rooms folder (tests/scene/rooms/<file>); empty when
// there is none.
inline std::string TestRoomText(const std::string& file) {
    return testsupport::ReadWholeFile(std::string(LUMOVEX_SOURCE_DIR) + "/tests/scene/rooms/" + file);
}

class SceneTest : public testsupport::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        GetAppEnvironment()->CreateUserFolders();
        ResetSceneEngine(7);
    }
    void TearDown() override {
        ReleaseSceneGlobals();
        if (SoundManagerExists()) DestroySoundManager();
        DestroyEngineFactories();
        SandboxTest::TearDown();
    }
    // The root element of the text; the document lives as long as the test.
    TiXmlElement* Xml(const std::string& text) {
        mDocuments.push_back(std::make_unique<TiXmlDocument>());
        mDocuments.back()->Parse(text.c_str());
        TiXmlElement* root = mDocuments.back()->RootElement();
        EXPECT_NE(root, nullptr) << text;
        return root;
    }

private:
    std::vector<std::unique_ptr<TiXmlDocument>> mDocuments;
};
