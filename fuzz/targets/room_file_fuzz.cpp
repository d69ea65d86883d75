// Room files read whole by the room ("rooms/*.xml", "mainmenu.xml"): attributes, objects,
// animation files, pockets nested in pockets, items lists (with a host's items, so the
// reserve rules run), the room's tools and its global tools. The room is then shown with
// its pictures, run, hovered, pressed and clicked at every object (which opens pockets and
// clicks inside them), with every tool held over an items panel that shows the tools (so
// ghost and infrared objects get their lens), asked for hints, closed pocket by pocket,
// hidden, saved, and its record read into a second copy of the same file.

#include "data/buffer.h"
#include "data/xml.h"
#include "fuzz_support.h"
#include "scene_events.h"
#include "gfx/trajectory_library.h"
#include "scene/engine_context.h"
#include "scene/items_list.h"
#include "scene/items_panel.h"
#include "scene/pocket.h"
#include "scene/room.h"
#include "scene/scene_mouse_event.h"
#include "scene/tool.h"

namespace {

constexpr const char* kInput = "fuzz/room.xml";

// An item that stands for the objects its element names and is found in a given update.
struct TFuzzItem : TListItem {
    TNameList names;
    int32_t foundAt = -1;
    int32_t updates = 0;
    void LoadFromXml(const TiXmlElement* e, const std::string&) override {
        XmlAttrSplit(e, "objects", ',', names);
        reserve = XmlAttrBool(e, "reserve", false);
        foundAt = XmlAttrInt(e, "foundat", -1);
        toolEntry.toolName = XmlAttrString(e, "tool", "");
    }
    void BindObjects(const std::vector<std::unique_ptr<TObject>>& all) override {
        for (const auto& object : all) {
            if (NameListHas(names, object->GetName())) objects.push_back(object.get());
        }
    }
    bool Update(float) override { return updates++ == foundAt; }
};
struct TFuzzItems : TListItemFactory {
    std::unique_ptr<TListItem> Create(const std::string&) override { return std::make_unique<TFuzzItem>(); }
};

// Every object of the space's top level, by its centre.
std::vector<std::pair<int32_t, int32_t>> Points(const TGameSpace& space) {
    std::vector<std::pair<int32_t, int32_t>> points;
    for (const auto& object : space.GetObjects()) points.emplace_back(object->GetCenterX(), object->GetCenterY());
    return points;
}

void Touch(TRoom& room, const std::vector<std::pair<int32_t, int32_t>>& points, TTool* held) {
    for (const auto& [x, y] : points) {
        TSceneMouseEvent move = fuzz::MouseAt(x, y, 0, held);
        room.OnMouseMove(move);
        TSceneMouseEvent down = fuzz::MouseAt(x, y, 0, held);
        room.OnMouseDown(down);
        TSceneMouseEvent drag = fuzz::MouseAt(fuzz::ClampToInt(int64_t{x} + 3), fuzz::ClampToInt(int64_t{y} + 3), 0, held);
        room.OnMouseDrag(drag);
        TSceneMouseEvent click = fuzz::MouseAt(x, y, 1, held);
        room.OnClick(click);
        std::string cursor;
        room.GetCursorKind(x, y, cursor);
    }
    room.Update(1.0f / 30.0f);
}

void PlayRoom(TRoom& room) {
    // The panel shows every tool, so a held lens has its slot.
    std::vector<TTool*> shown;
    for (const auto& tool : SceneTools()) shown.push_back(tool.get());
    TItemsPanel panel;
    panel.tools = &shown;
    panel.scrolledRow.resize(4);
    panel.fixedRow.resize(2);
    panel.capacity = 4;
    for (size_t i = 0; i < panel.scrolledRow.size(); ++i) panel.scrolledRow[i].x = 100 + 120 * static_cast<int32_t>(i);
    panel.Refresh(true);
    GetEngineContext().itemsPanel = &panel;

    room.SetOpen(true);
    room.Show();
    room.OnRoomTexturesReady();
    for (int step = 0; step < 4; ++step) room.Update(0.25f);
    std::vector<TTool*> held = {nullptr};
    for (TTool* tool : shown) held.push_back(tool);
    for (TTool* tool : held) {
        if (tool != nullptr) tool->Take();
        Touch(room, Points(room), tool);
        // Inside whatever pocket the clicks opened.
        for (int depth = 0; depth < 3 && room.GetOpenPocket() != nullptr; ++depth) {
            Touch(room, Points(*room.GetOpenPocket()), tool);
        }
        room.UseHint();
        room.Draw();
        room.DrawSecondLayer();
        room.DrawThirdEffect();
        room.RequestClose(false);
        room.ClosePocket(false);
        for (int step = 0; step < 2; ++step) room.Update(0.3f);
    }
    room.HasHintsAnywhere();
    room.AllToolsTaken();
    room.ShowBackHint();
    room.Hide();
    room.Show();
    room.Hide();
    GetEngineContext().itemsPanel = nullptr;
}

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The shipped paths, which rooms name their flights by.
    static const bool paths = GetTrajectoryLibrary().Load("trajectories.dat");
    (void)paths;
    static TFuzzItems items;
    GetEngineContext().listItemFactory = &items;
    fuzz::WriteInput(std::string("assets/") + kInput, data, size);
    {
        TRoom room;
        room.LoadFile(kInput);
        room.LoadTextures(0);
        PlayRoom(room);
        TBufferBin saved;
        room.SaveState(saved);
        room.UnloadTextures();

        TRoom again;
        again.LoadFile(kInput);
        again.LoadState(saved);
        again.Update(0.1f);
        again.Reset(false);
        again.Reset(true);
    }
    GetEngineContext().listItemFactory = nullptr;
    ReleaseSceneGlobals();
    DestroyEngineFactories();
    return 0;
}
