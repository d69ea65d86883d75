// Scene controls: fragments of `object` elements (containers, sound and dialog objects,
// text, movers, sliders, buttons, clocks, fading objects, groups, shapes, multi-tools,
// image cycles, timers, counters, collection and map objects), put after a pad object into
// a space whose folder holds the workshop's pictures. The space is loaded, textured,
// entered and shown, then run: every object of its tree is hovered, pressed, dragged and
// clicked there (plainly and with a tool), activated, deactivated, locked, unlocked, moved
// and faded, the space is hidden and shown again, and its record is saved and read into a
// second space of the same fragment, which runs once more.

#include <tinyxml.h>

#include <functional>
#include <string>
#include <vector>

#include "core/message_bus.h"
#include "data/buffer.h"
#include "fuzz_support.h"
#include "scene_events.h"
#include "scene/engine_context.h"
#include "scene/executer.h"
#include "scene/game_space.h"
#include "scene/scene_mouse_event.h"
#include "scene/tool.h"

namespace {

// Wraps the raw bytes, unescaped, between a fixed head and tail. Input that closes "Objects"
// itself therefore puts its later elements outside the list, and Load takes only the first
// "Objects" element. The pad comes first, so the space has an object before the fragment adds one.
std::string Room(const uint8_t* data, size_t size) {
    return std::string(R"(<Room><Common name="controls" folder="textures/controls/workshop/"/><Objects>)") +
           R"(<object id="pad" x="1300" y="700" w="20" h="20" cob="1"/>)" +
           std::string(reinterpret_cast<const char*>(data), size) + "</Objects></Room>";
}

// Fragments of every class, the workshop's own among them.
void WriteSeeds() {
    // Only the direct "object" children are walked, because printing an element also prints what
    // is nested in it. If there is no root or no "Objects", the loop does not run and the seed is
    // an empty fragment.
    const std::string workshop = fuzz::ReadFile("assets/rooms/workshop.xml");
    TiXmlDocument document;
    document.Parse(workshop.c_str());
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* objects = root != nullptr ? root->FirstChildElement("Objects") : nullptr;
    std::string fragment;
    for (const TiXmlElement* e = objects != nullptr ? objects->FirstChildElement("object") : nullptr; e != nullptr;
         e = e->NextSiblingElement("object")) {
        // A TiXmlPrinter keeps adding to its buffer, so each element needs its own; a shared one
        // would append the earlier elements again on every pass.
        TiXmlPrinter printer;
        e->Accept(&printer);
        fragment += printer.CStr();
    }
    fuzz::WriteSeed("workshop", fragment);
    fuzz::WriteSeed("containers", R"(<object type="transp"><object x="5" y="5" w="9" h="9" cob="1"/></object>
        <object type="group" tool="key"><object x="5" y="5" w="9" h="9" cob="1"/></object>
        <object type="fgroup" vae="a"><object x="5" y="5" w="9" h="9" cob="1" maxclicks="1"/></object>
        <object type="bring_to_top"><object x="0" y="0" w="9" h="9" cob="1"/><object x="4" y="4" w="9" h="9" cob="1"/>
        </object><object type="me_group"><object x="5" y="5" w="9" h="9" cob="1"/></object>
        <object type="shape" points="0.0;40.0;20.30"/>
        <object type="multytool" w="50" h="50" cob="1" keeporder="1" checkcoords="1" group="1" tools="gem">
        <object x="0" y="0" w="20" h="20" cob="1" tool="key"/><object x="25" y="0" w="20" h="20" cob="1" tool="rod"/>
        </object>)");
    // The first mover pairs three positions with three times, the middle one zero, so a step
    // without duration sits between two timed ones.
    fuzz::WriteSeed("movers", R"(<object type="mover" w="20" h="20" cob="1" poss="0,0;50,0;50,50" time="0.1;0;0.2"
        continuesteps="1" active="1"/><object type="target" x="100" y="100" w="20" h="20" cob="1" time="0.1"/>
        <object type="finder_mover" poss="0,0;9,9" count="9" curcount="2" textx="4"><object type="text_obj"/></object>
        <object type="arc_mover" w="9" h="9" rectW="100" rectH="40" sweepAngle="270" time="0.3" play="1" loop="3"/>)");
    // These cover limits as well as plain use: the first slider has zero length yet a value of
    // 0.5, and the sprung one has zero time.
    fuzz::WriteSeed("sliders", R"(<object type="slider" x="50" y="50" length="0" slider="slot" thumb="lever" val="0.5"/>
        <object type="dragslider" x="50" y="150" length="80" slider="slot" thumb="lever" horiz="0"/>
        <object type="springedobj" x="50" y="250" length="80" slider="slot" thumb="lever" def_val="0.4" time="0"/>)");
    fuzz::WriteSeed("buttons", R"(<object type="light_checkbutton2" unpushtime="0.2" pushed="1"><normal_image
        filename="lampoff"/><pushed_image filename="lampon"/></object><object type="click_button"><img
        filename="box"/></object><object type="mouse_enter" w="30" h="30" cob="1" canselect="1" select="1">
        <object w="30" h="30"/></object>)");
    // The limited arrow's lower bound (300) is above its upper bound (60), and the moving arrow
    // has a zero divisor attribute and a negative start count.
    fuzz::WriteSeed("clocks", R"(<object type="clock" w="300" h="300" cob="1" keeporder="1" tools="a;b"><object
        type="clockarrow" name="hourhand" x="150" y="150" tcx="70" tcy="10" rx="150" ry="0" tool="key"/><object
        type="limitedarrow" name="minutehand" x="150" y="150" tcx="100" tcy="8" lbound="300" ubound="60"/></object>
        <object type="moving_clock_arrow" name="secondhand" div_num="0" time_tack="0.1" start_count="-3"/>)");
    fuzz::WriteSeed("fading", R"(<object type="morph_obj" name="gem" mname="gemglint" time="0" pause="0.1"/>
        <object type="double_morph_obj" name="gem" mname="gemglint" time="0.1" pause2="0.2"/>
        <object type="morph_obj2" mname1="gem" mname2="box" time="0.1" pause="0.05" active="0"/>
        <object type="blending_obj" name="cuckoo" onshow="1" time="0.05"/>)");
    // Here indices go past what the element holds: cur_idx is 9 with two images, and idxs names 5
    // where there is a single child. The counter's count is zero.
    fuzz::WriteSeed("cycles", R"(<object type="change_on_clickp"><object type="change_on_click" cur_idx="9"><img
        filename="dialsun"/><img filename="dialstar"/></object></object><object type="change_on_activatep"
        idxs="1,5"><object type="change_on_activate" alpha_time="0"><img filename="dialmoon"/></object></object>
        <object type="timer" time="0.05" active="1" tools="x"/><object type="counter" count="0" active="1"/>
        <object type="doublescore"/><object type="sound_obj" id="move"/><object type="dialog_obj" w="5" h="5"
        active="1"/><object type="textinfoswitch"><image_switcher flag="1"><image filename="gem"/></image_switcher>
        </object>)");
    fuzz::WriteSeed("collections", R"(<object type="collection_item" iid="pearl" name="gem"/><object
        type="note_collection" id="shells"/><object type="note_collection_item" id="pearl" text_alpha_time="0"/>
        <object type="map_obj" id="garden" w="40" h="40" cob="1"><unav_img filename="box"/><prev_img filename="gem"
        x="5"/></object><object type="trajectorymovercadr2" trtype="1" points="0,0;9,9" movetime="0.1"
        filename="textures/controls/workshop/moth" frames="1" cadrw="34" cadrh="26"/>)");
}

// Visits the parent before its children. The child list is read after act returns, so act must
// leave the object alive, and must not change a child list that is still being walked further up.
void EveryObject(TObject& object, const std::function<void(TObject&)>& act) {
    act(object);
    for (const auto& child : object.GetChildren()) EveryObject(*child, act);
}

// Flattens the tree into a separate list, so callers can act on objects without iterating over the
// space's own containers. The pointers are borrowed and hold only while the space keeps those
// objects.
std::vector<TObject*> Objects(TGameSpace& space) {
    std::vector<TObject*> all;
    for (const auto& object : space.GetObjects()) EveryObject(*object, [&](TObject& o) { all.push_back(&o); });
    return all;
}

// Returns false, with the space untouched, when the text yields no root element. Parse errors are
// not checked, so a damaged fragment goes on with the elements that were read before the error.
// The caller owns the document, which keeps the elements alive after this returns.
bool Load(TGameSpace& space, const std::string& text, TiXmlDocument& document) {
    // Parse takes a C string, so a zero byte in the fragment ends the text there, closing tags
    // included.
    document.Parse(text.c_str());
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr) return false;
    space.LoadAttributes(root->FirstChildElement("Common"));
    space.LoadObjects(root->FirstChildElement("Objects"), nullptr);
    space.SetObjectsListener(&space);
    return true;
}

void Play(TGameSpace& space, TTool& key) {
    space.LoadTextures(0);
    space.Show();
    for (int step = 0; step < 10; ++step) space.Update(1.0f / 30.0f);
    // The cast gives both list entries the type TTool*, without which the list's element type
    // could not be deduced.
    for (TTool* tool : {static_cast<TTool*>(nullptr), &key}) {
        std::vector<std::pair<int32_t, int32_t>> points;
        // Centres are copied as numbers before any event is sent, so the loop holds no object
        // pointers while clicks change the space. They are gathered again for the second pass, as
        // the first may have moved things.
        for (TObject* object : Objects(space)) points.emplace_back(object->GetCenterX(), object->GetCenterY());
        for (const auto& [x, y] : points) {
            TSceneMouseEvent move = fuzz::MouseAt(x, y, 0, tool);
            space.OnMouseMove(move);
            TSceneMouseEvent down = fuzz::MouseAt(x, y, 0, tool);
            space.OnMouseDown(down);
            TSceneMouseEvent click = fuzz::MouseAt(x, y, 1, tool);
            space.OnClick(click);
            // The sum is made in 64 bits and then clamped: a centre at 2147483647 plus 7 would
            // overflow a 32-bit int.
            TSceneMouseEvent drag = fuzz::MouseAt(fuzz::ClampToInt(int64_t{x} + 7), fuzz::ClampToInt(int64_t{y} + 3), 0, tool);
            // Unlike the other events, the drag is handed straight to each top-level object and
            // not through the space.
            for (const auto& object : space.GetObjects()) object->OnMouseDrag(drag);
            TSceneMouseEvent again = fuzz::MouseAt(fuzz::ClampToInt(int64_t{x} + 7), fuzz::ClampToInt(int64_t{y} + 3), 1, tool);
            space.OnClick(again);
            space.Update(1.0f / 30.0f);
        }
    }
    // The list is built afresh because the events above may have changed the tree. Each object
    // ends up deactivated, unlocked and at half alpha, which is the state the updates and drawing
    // below work on.
    for (TObject* object : Objects(space)) {
        object->Activate();
        object->Deactivate();
        object->Lock();
        object->Unlock();
        object->SetAlpha(0.5f);
        object->IsSolved();
    }
    for (int step = 0; step < 20; ++step) space.Update(0.1f);
    // Only top-level objects are told to move here; nested ones get no call of their own from this
    // loop.
    for (const auto& object : space.GetObjects()) object->MoveBy(3.0f, -2.0f);
    space.Draw();
    space.Hide();
    space.Show();
    space.Update(0.5f);
    space.Draw();
}

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer, WriteSeeds);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RegisterExecuters();
    const std::string text = Room(data, size);
    {
        // Locals are destroyed in reverse order, so the tool outlives the space whose events
        // carried it. Its id matches the tool="key" attributes in the seeds. The enclosing block
        // ends both before the scene globals are released.
        TTool key;
        key.id = "key";
        key.roomBound = true;
        TGameSpace space;
        TiXmlDocument document;
        if (Load(space, text, document)) {
            Play(space, key);
            TBufferBin saved;
            space.SaveObjectsState(saved);
            space.UnloadTextures();

            // Built from the same text, so its objects correspond to those the record was written
            // from. Load's result can be ignored, since this text has already given a root. No
            // textures are loaded for this copy, so it is updated and drawn without that step.
            TGameSpace again;
            TiXmlDocument second;
            Load(again, text, second);
            again.LoadObjectsState(saved);
            again.Update(0.1f);
            again.Draw();
        }
    }
    ReleaseSceneGlobals();
    DestroyEngineFactories();
    // The bus is checked first because a run may end without one; destroying it keeps its state
    // from reaching the next input.
    if (MessageBusExists()) DestroyMessageBus();
    return 0;
}
