#pragma once
// The animated and effect objects in a plain space: objects made by their keys from room
// text (nested objects included, as a room loads them), a recording listener, and time
// that passes in fixed steps.

#include <string>
#include <vector>

#include "data/buffer.h"
#include "scene_recorder.h"

class VisualObjectTest : public SceneObjectTest {
protected:
    // The objects of the text ("<object .../>" elements) into the space, reporting to the
    // listener; answers the last top-level one as the class asked for.
    template <typename T = TObject>
    T* Load(const std::string& objects) {
        space.LoadObjects(Xml("<Objects>" + objects + "</Objects>"), nullptr);
        space.SetObjectsListener(&listener);
        EXPECT_FALSE(space.GetObjects().empty()) << objects;
        if (space.GetObjects().empty()) return nullptr;
        T* object = dynamic_cast<T*>(space.GetObjects().back().get());
        EXPECT_NE(object, nullptr) << objects;
        return object;
    }
    // `steps` updates of the space, `dt` seconds each.
    void Run(int steps, float dt) {
        for (int i = 0; i < steps; ++i) space.Update(dt);
    }
    // The lines the listener heard since the last call.
    std::vector<std::string> Heard() {
        std::vector<std::string> lines = listener.lines;
        listener.lines.clear();
        return lines;
    }
    static std::vector<uint8_t> Record(TObject& object) {
        TBufferBin buffer;
        object.SaveState(buffer);
        return buffer.Bytes();
    }
    // Restores the bytes into the object through the space's whole-record check.
    static bool Restore(TObject& object, const std::vector<uint8_t>& bytes) {
        TBufferBin buffer;
        for (uint8_t b : bytes) buffer.WriteByte(b);
        return object.RestoreWholeState(buffer);
    }
    // The index of the only visible child, -1 for none, -2 for more than one.
    static int VisibleChild(const TObject& parent) {
        int found = -1;
        const auto& children = parent.GetChildren();
        for (size_t i = 0; i < children.size(); ++i) {
            if (!children[i]->IsVisible()) continue;
            if (found != -1) return -2;
            found = static_cast<int>(i);
        }
        return found;
    }

    TRecordingSpace space;
};
