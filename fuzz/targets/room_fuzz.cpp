// Room files ("rooms/garden.xml"): the description, the space attributes, the objects
// (nested ones too), the keyframe effectors with their repeaters, the items to find and
// the tools read as a room reads its file; then the room entered, its pictures loaded, run
// for two seconds in a few frames, hovered and clicked at every object, drawn in its three
// layers, and its tools taken, carried, applied and drawn. The elements other kinds read
// from the same file go to them too: every flying picture ("trajectorymovercadr2") with its
// particles, and every effector element to the path follower, which path effectors read it
// with.

#include "data/xml.h"
#include "fuzz_support.h"
#include "scene_events.h"
#include "gfx/trajectory_library.h"
#include "scene/engine_context.h"
#include "scene/game_space.h"
#include "scene/scene_mouse_event.h"
#include "scene/tool.h"
#include "scene/trajectory_mover.h"
#include "scene/trajectory_mover_cadr_image2.h"

namespace {

constexpr const char* kInput = "fuzz/room.xml";

void FlyPictures(const TiXmlElement* objects) {
    std::vector<const TiXmlElement*> elements;
    XmlChildElements(objects, "object", elements);
    for (const TiXmlElement* element : elements) {
        if (XmlAttrString(element, "type", "") != "trajectorymovercadr2") continue;
        for (float fit : {0.0f, 200.0f}) {
            TrajectoryMoverCadrImage2 picture;
            LoadTrajectoryMoverCadrImage2(element, picture, fit, fit);
            picture.LoadTextures();
            for (int step = 0; step < 4; ++step) picture.Update(0.5f);
            picture.Draw(1.0f);
            picture.Reset();
            picture.Update(0.0f);
            picture.ReleaseTextures();
        }
    }
}

void FollowPaths(const TiXmlElement* root) {
    std::vector<const TiXmlElement*> elements;
    XmlChildElements(root, "effector", elements);
    for (const TiXmlElement* element : elements) {
        TTrajectoryMover mover;
        mover.Load(element);
        TTrajectoryMover copy(mover);
        for (TTrajectoryMover* follower : {&mover, &copy}) {
            follower->Start();
            for (int step = 0; step < 4; ++step) {
                follower->Update(0.25f);
                follower->GetX();
                follower->GetY();
                follower->GetAngle();
            }
            follower->Restart();
            follower->Stop();
        }
    }
}

void PlayRoom(TGameSpace& room) {
    for (int step = 0; step < 4; ++step) room.Update(0.5f);
    std::vector<std::pair<int32_t, int32_t>> points;
    for (const auto& object : room.GetObjects()) points.emplace_back(object->GetCenterX(), object->GetCenterY());
    TTool* tool = SceneTools().empty() ? nullptr : SceneTools().front().get();
    for (const auto& [x, y] : points) {
        for (TTool* held : {static_cast<TTool*>(nullptr), tool}) {
            TSceneMouseEvent move = fuzz::MouseAt(x, y, 0, held);
            room.OnMouseMove(move);
            TSceneMouseEvent down = fuzz::MouseAt(x, y, 0, held);
            room.OnMouseDown(down);
            TSceneMouseEvent click = fuzz::MouseAt(x, y, kSceneMouseClick, held);
            room.OnClick(click);
            std::string cursor;
            room.GetCursorKind(x, y, cursor);
        }
    }
    room.Update(1.0f / 30.0f);
    room.Draw();
    room.DrawSecondLayer();
    room.DrawThirdLayer();
    // The items panel shows the items to find by their pictures.
    for (const TItemToFind& item : room.GetItemsToFind()) {
        StaticImage image;
        image.Load(item.image.GetTextureName());
        image.Draw(1.0f);
    }
}

void UseTools() {
    for (const auto& tool : SceneTools()) {
        tool->Take();
        tool->Update(0.5f);
        tool->DrawPass1(400, 300, 0, 0);
        tool->DrawPass2(400, 300, 0, 0);
        tool->GetInventoryImage("");
        tool->LoadImage();
        tool->Apply();
        tool->CollectPart(tool->GetActiveId());
        tool->IsUsable();
        tool->Update(tool->powerTime + 1.0f);
        tool->UnloadImage();
    }
}

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The shipped paths, which rooms name their flights by.
    static const bool paths = GetTrajectoryLibrary().Load("trajectories.dat");
    (void)paths;
    fuzz::WriteInput(std::string("assets/") + kInput, data, size);
    {
        TGameSpace room;
        room.LoadDescription(kInput);
        TiXmlDocument document;
        LoadXmlDocument(document, kInput);
        const TiXmlElement* root = document.RootElement();
        room.LoadAttributes(root != nullptr ? root->FirstChildElement("Common") : nullptr);
        room.LoadObjects(root != nullptr ? root->FirstChildElement("Objects") : nullptr, nullptr);
        room.LoadEffectors(root);
        room.LoadItemsToFind(root);
        LoadTools(SceneTools(), root, true, room.GetSpaceName());
        room.BindEffectors();
        room.SetObjectsListener(&room);
        room.LoadResources(0);
        LoadToolTextures(SceneTools(), true, room.GetSpaceName());
        room.Enter();
        PlayRoom(room);
        UseTools();
        UnloadToolTextures(SceneTools(), true, room.GetSpaceName());
        room.UnloadResources();
        FlyPictures(root != nullptr ? root->FirstChildElement("Objects") : nullptr);
        FollowPaths(root);
    }
    ReleaseSceneGlobals();
    DestroyEngineFactories();
    return 0;
}
