#pragma once
// Recording stand-ins for the scene tests: a listener that writes every report an object
// makes as a line ("unlock door", "clicked lamp"), a space that keeps the sounds its
// objects play instead of playing them, and a fixture that puts plain objects into one.

#include <string>
#include <vector>

#include "scene/game_space.h"
#include "scene/object_listener.h"
#include "scene/objects/object.h"
#include "scene/scene_mouse_event.h"
#include "scene_fixture.h"

struct TRecordingListener : TObjectListener {
    std::vector<std::string> lines;

    static std::string Names(const TObjectGroup& group) {
        std::string text;
        for (const TObjectPath& p : group) text += (text.empty() ? "" : ",") + p.name;
        return text;
    }
    static std::string Names(const TNameList& names) {
        std::string text;
        for (const std::string& n : names) text += (text.empty() ? "" : ",") + n;
        return text;
    }
    void Add(const std::string& line) { lines.push_back(line); }

    bool OnToolsTaken(const std::vector<TObjectToolEntry>& entries, TObject* o, float) override {
        std::string names;
        for (const TObjectToolEntry& e : entries) names += (names.empty() ? "" : ",") + e.toolName;
        Add("taken " + names + " from " + o->GetName());
        return false;
    }
    bool OnObjectToolApplied(TObject* o, TTool*, bool) override {
        Add("tool applied " + o->GetName());
        return false;
    }
    bool OnObjectClicked(TObject* o) override {
        Add("clicked " + o->GetName());
        return false;
    }
    bool PostFlagCommand(const TObjectFlagRef& flag, TObject*) override {
        Add("flag " + flag.name + " " + std::to_string(flag.number) + " " + flag.text);
        return false;
    }
    bool OnFlagCommandsPosted() override {
        Add("flags posted");
        return false;
    }
    void UnlockObjects(const TObjectGroup& g) override { Add("unlock " + Names(g)); }
    void LockObjects(const TObjectGroup& g) override { Add("lock " + Names(g)); }
    void ActivateObjects(const TObjectGroup& g) override { Add("activate " + Names(g)); }
    void DeactivateObjects(const TObjectGroup& g) override { Add("deactivate " + Names(g)); }
    void ShowObjects(const TObjectGroup& g) override { Add("show " + Names(g)); }
    void HideObjects(const TObjectGroup& g) override { Add("hide " + Names(g)); }
    void StartEffector(const TObjectGroup& g, TObject*) override { Add("effector " + Names(g)); }
    void StartEffectors(const TObjectGroup& g, TObject*) override { Add("effectors " + Names(g)); }
    void AddTasks(const TNameList& t, TObject*) override { Add("tasks " + Names(t)); }
    void RemoveTasks(const TNameList& t, TObject*) override { Add("tasksr " + Names(t)); }
    void ApplyAObj(const TNameList& n, TObject*) override { Add("aobj " + Names(n)); }
    void ApplyRObj(const TNameList& n, TObject*) override { Add("robj " + Names(n)); }
    void ApplyCObj(const TNameList& n, TObject*) override { Add("cobj " + Names(n)); }
    void OnObjectMouseEnter(TObject* o, const TSceneMouseEvent&) override { Add("enter " + o->GetName()); }
    void OnObjectMouseLeave(TObject* o, const TSceneMouseEvent&) override { Add("leave " + o->GetName()); }
    void OnObjectMouseOver(TObject* o, const TSceneMouseEvent&) override { Add("over " + o->GetName()); }
    void OnObjectClick(TObject* o, const TSceneMouseEvent&) override { Add("click " + o->GetName()); }
    void OnObjectMouseDown(TObject* o, const TSceneMouseEvent&) override { Add("down " + o->GetName()); }
};

// A space whose sounds are written down, not played; `type` makes it a room (1) or a
// pocket (8) for the code that asks.
struct TRecordingSpace : TGameSpace {
    std::vector<std::string> sounds;
    int32_t type = 0;
    TItemLookup item = TItemLookup::kNoList;

    void PlaySound(const std::string& name) override { sounds.push_back(name); }
    int32_t GetSpaceType() const override { return type; }
    TItemLookup LookUpItem(const TObject*) override { return item; }
};

inline TSceneMouseEvent MouseAt(int32_t x, int32_t y, TTool* tool = nullptr) {
    TSceneMouseEvent event;
    event.x = x;
    event.y = y;
    event.tool = tool;
    return event;
}

class SceneObjectTest : public SceneTest {
protected:
    // A 100 x 100 object at the origin whose rectangle is its hit area (and which plays
    // no drop sound), reporting to `listener`.
    TObject* Add(TGameSpace& space, const std::string& attributes) {
        auto object = std::make_unique<TObject>();
        object->LoadFromXml(Xml(R"(<object cob="1" w="100" h="100" soundtool="" )" + attributes + "/>"), "");
        TObject* raw = object.get();
        space.AddObject(std::move(object));
        raw->SetListener(&listener);
        return raw;
    }
    // Clicks the object at (10, 10) and answers what it said.
    static bool Click(TObject& object, TTool* tool = nullptr) {
        TSceneMouseEvent event = MouseAt(10, 10, tool);
        return object.OnClick(event);
    }

    TRecordingListener listener;
};
