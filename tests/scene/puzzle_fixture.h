#pragma once
// Puzzle tests: a recording space loaded from an `Objects` fragment as a room loads its
// objects, with textures on the software renderer, a recording listener for the action
// lists the puzzles' events hand over, and clicks made the way the room makes them.

#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "core/environment.h"
#include "core/message_bus.h"
#include "gfx/video_fixture.h"
#include "scene/engine_context.h"
#include "scene/executer.h"
#include "scene/game_space.h"
#include "scene/scene_mouse_event.h"
#include "scene/scene_random.h"
#include "scene/tool.h"
#include "scene_recorder.h"
#include "scene_video_fixture.h"

class PuzzleTest : public SceneVideoTest {
protected:
    void TearDown() override {
        space.reset();
        DestroyMessageBus();
        UnloadToolTextures(SceneTools(), false, std::string());
        SceneVideoTest::TearDown();
    }

    // A w x h picture below assets/textures/puzzle/, opaque or see-through.
    void Picture(const std::string& name, int w, int h, bool opaque = true) {
        SavePng("assets/textures/puzzle/" + name + ".png", w, h,
                [opaque](int, int) { return opaque ? 0xFFFFFFFFu : 0x00000000u; });
    }
    // The objects of the fragment (the children of an `Objects` element) in a new space
    // whose folder is "textures/puzzle/", loaded, textured, refreshed and entered.
    void Load(const std::string& objects) {
        space = std::make_unique<TRecordingSpace>();
        mDocument = std::make_unique<TiXmlDocument>();
        mDocument->Parse(("<Objects>" + objects + "</Objects>").c_str());
        ASSERT_NE(mDocument->RootElement(), nullptr) << objects;
        TiXmlDocument common;
        common.Parse(R"(<Common name="lab" folder="textures/puzzle/"/>)");
        space->LoadAttributes(common.RootElement());
        space->LoadObjects(mDocument->RootElement(), nullptr);
        space->SetObjectsListener(&listener);
        space->LoadTextures(0);
        for (const auto& object : space->GetObjects()) object->Refresh();
        space->Enter();
    }
    template <class T = TObject>
    T* Find(const std::string& id) {
        return dynamic_cast<T*>(space->FindObject(id));
    }
    // A click of kind 1 at the point, handed to the space.
    bool Click(int32_t x, int32_t y, TTool* tool = nullptr) {
        TSceneMouseEvent event = MouseAt(x, y, tool);
        event.kind = kSceneMouseClick;
        return space->OnClick(event);
    }
    // Fixed steps of the frame loop: the message bus, then the space.
    void Run(float seconds, float step = 0.01f) {
        const int32_t steps = static_cast<int32_t>(seconds / step + 0.5f);
        for (int32_t i = 0; i < steps; ++i) {
            if (MessageBusExists()) GetMessageBus()->Dispatch(step);
            space->Update(step);
        }
    }
    // The listener's lines since the last call, and the sounds the space played.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines = listener.lines;
        listener.lines.clear();
        return lines;
    }
    // The lines that start with the word ("show", "hide", "unlock"...).
    std::vector<std::string> Lines(const std::string& word) {
        std::vector<std::string> kept;
        for (const std::string& line : Lines()) {
            if (line.rfind(word + " ", 0) == 0) kept.push_back(line);
        }
        return kept;
    }
    std::vector<std::string> Sounds() {
        std::vector<std::string> sounds = space->sounds;
        space->sounds.clear();
        return sounds;
    }
    // A tool the room owns, so it is always usable, in the engine-wide list.
    TTool* Tool(const std::string& id) {
        auto tool = std::make_unique<TTool>();
        tool->id = id;
        tool->roomBound = true;
        SceneTools().push_back(std::move(tool));
        return SceneTools().back().get();
    }

    std::string Log() { return Box().ReadFile("Quorvane/Lumovex1/log.txt"); }

    std::unique_ptr<TRecordingSpace> space;
    TRecordingListener listener;

private:
    std::unique_ptr<TiXmlDocument> mDocument;
};
