#pragma once
// Tests of the scene-object classes inside a space, as a room holds them: a fragment of
// `object` elements is loaded after a first pad object into a space whose folder is
// "textures/controls/", its textures are loaded, it is entered and shown, and then it is
// clicked, moved over, pressed and updated with fixed steps. Every report of its objects
// is written down by a recording listener; sounds its objects play through the space are
// kept by the space, and sounds they play through the sound manager can be asked of it
// once a test has made the ids known (on OpenAL's loopback device, where nothing plays on
// until a test mixes, so a sound started stays playing).
//
// Pictures in textures/controls/: "square" 40 x 40 and "knob" 10 x 10, both opaque, and
// "ring" 40 x 40, transparent inside a 10-pixel border.

#include <SDL.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/al_sound_system.h"
#include "audio/sound_manager.h"
#include "core/environment.h"
#include "core/file_layer.h"
#include "data/buffer.h"
#include "gfx/video_fixture.h"
#include "scene/engine_context.h"
#include "scene/executer.h"
#include "scene/game_space.h"
#include "scene/scene_mouse_event.h"
#include "scene/scene_random.h"
#include "scene/tool.h"
#include "scene_recorder.h"
#include "scene_video_fixture.h"

class ControlsTest : public SceneVideoTest {
protected:
    void SetUp() override {
        SceneVideoTest::SetUp();
        constexpr uint32_t kOpaque = 0xFF3060C0u;
        SavePng("assets/textures/controls/square.png", 40, 40, [](int, int) { return kOpaque; });
        SavePng("assets/textures/controls/knob.png", 10, 10, [](int, int) { return kOpaque; });
        SavePng("assets/textures/controls/ring.png", 40, 40, [](int x, int y) {
            const bool border = x < 10 || x >= 30 || y < 10 || y >= 30;
            return border ? kOpaque : 0u;
        });
    }
    void TearDown() override {
        space.reset();
        SceneVideoTest::TearDown();
    }

    // A space of the fragment's objects after the pad, loaded, textured, entered and shown.
    std::unique_ptr<TRecordingSpace> MakeSpace(const std::string& objects) {
        auto made = std::make_unique<TRecordingSpace>();
        mDocuments.push_back(std::make_unique<TiXmlDocument>());
        TiXmlDocument& document = *mDocuments.back();
        document.Parse(("<Room><Common name=\"controls\" folder=\"textures/controls/\"/><Objects>"
                        "<object id=\"pad\" x=\"1300\" y=\"700\" w=\"20\" h=\"20\" cob=\"1\"/>" +
                        objects + "</Objects></Room>")
                           .c_str());
        const TiXmlElement* root = document.RootElement();
        EXPECT_NE(root, nullptr) << objects;
        if (root == nullptr) return made;
        made->LoadAttributes(root->FirstChildElement("Common"));
        made->LoadObjects(root->FirstChildElement("Objects"), nullptr);
        made->SetObjectsListener(&listener);
        made->LoadTextures(0);
        made->Enter();
        for (const auto& object : made->GetObjects()) object->Refresh();
        return made;
    }
    void Load(const std::string& objects) {
        mObjects = objects;
        space = MakeSpace(objects);
        listener.lines.clear();
    }

    // The object of that id as its class (null when absent or of another class).
    template <typename T = TObject>
    T* Find(const std::string& id) {
        return dynamic_cast<T*>(space->FindObject(id));
    }

    static TSceneMouseEvent Event(int32_t x, int32_t y, TTool* tool = nullptr) {
        TSceneMouseEvent event = MouseAt(x, y, tool);
        event.kind = kSceneMouseClick;
        return event;
    }
    bool Click(int32_t x, int32_t y, TTool* tool = nullptr) {
        TSceneMouseEvent event = Event(x, y, tool);
        return space->OnClick(event);
    }
    bool Move(int32_t x, int32_t y) {
        TSceneMouseEvent event = MouseAt(x, y);
        return space->OnMouseMove(event);
    }
    bool Press(int32_t x, int32_t y) {
        TSceneMouseEvent event = MouseAt(x, y);
        return space->OnMouseDown(event);
    }
    // Updates the space in steps of dt until that much time has passed. The default step
    // is a binary fraction, so that the steps add up to whole seconds exactly.
    void Run(float seconds, float dt = 0.03125f) {
        const int steps = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < steps; ++i) space->Update(dt);
    }

    // The reports since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> lines = listener.lines;
        listener.lines.clear();
        return lines;
    }
    // Whether the reports since the last call hold the line (the reports are dropped).
    bool Reported(const std::string& line) {
        const std::vector<std::string> lines = Take();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    static std::vector<uint8_t> SaveObjects(TGameSpace& from) {
        TBufferBin buffer;
        from.SaveObjectsState(buffer);
        return buffer.Bytes();
    }
    // The space's objects saved, restored into a fresh space of the same fragment, and
    // saved again: the records must be the same bytes. Answers the fresh space.
    std::unique_ptr<TRecordingSpace> RoundTrip() {
        const std::vector<uint8_t> saved = SaveObjects(*space);
        std::unique_ptr<TRecordingSpace> fresh = MakeSpace(mObjects);
        TBufferBin buffer;
        for (uint8_t byte : saved) buffer.WriteByte(byte);
        fresh->LoadObjectsState(buffer);
        EXPECT_EQ(SaveObjects(*fresh), saved);
        return fresh;
    }

    // A tool the room owns, so it is always usable.
    static std::unique_ptr<TTool> Tool(const std::string& id) {
        auto tool = std::make_unique<TTool>();
        tool->id = id;
        tool->roomBound = true;
        return tool;
    }

    // Makes the ids known to the sound manager (each plays a staged demo sound); false when
    // this machine has no loopback device or the demo sounds are not staged.
    bool EnableSounds(const std::vector<std::string>& ids) {
        const std::string staged = LUMOVEX_BINARY_DIR "/assets/sounds/clockticking.ogg";
        if (!std::filesystem::exists(staged)) return false;
        std::filesystem::create_directories(Box().Path("assets/sounds"));
        std::filesystem::copy_file(staged, Box().Path("assets/sounds/tick.ogg"),
                                   std::filesystem::copy_options::overwrite_existing);
        if (!CreateAlSoundSystem(TAlDeviceMode::Loopback)->HasContext()) return false;
        std::string list = "<sounds>";
        for (const std::string& id : ids) list += "<sound id=\"" + id + "\" name=\"sounds/tick\"/>";
        list += "</sounds>";
        mDocuments.push_back(std::make_unique<TiXmlDocument>());
        mDocuments.back()->Parse(list.c_str());
        GetSoundManager()->AddSoundList("controls", mDocuments.back()->RootElement(), "sound", true, false);
        return true;
    }
    static bool Playing(const std::string& id) { return GetSoundManager()->IsSoundPlaying(id); }

    std::unique_ptr<TRecordingSpace> space;
    TRecordingListener listener;

private:
    std::string mObjects;
    std::vector<std::unique_ptr<TiXmlDocument>> mDocuments;
};
