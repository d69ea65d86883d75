#include "scene/object_factory.h"

#include <iterator>

#include "scene/engine_context.h"
#include "scene/game_space.h"
#include "scene/objects/button_sequence_control_object.h"
#include "scene/objects/case_lock_object.h"
#include "scene/objects/conjunct_weight_object.h"
#include "scene/objects/finish_video_wrapper_object.h"
#include "scene/objects/ghost_object.h"
#include "scene/objects/gun_ball_object.h"
#include "scene/objects/infrared_object.h"
#include "scene/objects/labyrinth_object.h"
#include "scene/objects/object.h"
#include "scene/objects/places_object.h"
#include "scene/objects/shutter_object.h"
#include "scene/objects/slide_image_rotator.h"
#include "scene/objects/spinner_object.h"
#include "scene/objects/tag_object.h"
#include "scene/objects/video_object.h"
#include "scene/objects/weight_system_object.h"
#include "scene/room.h"

namespace {
template <typename T>
std::unique_ptr<TObject> Make() {
    return std::make_unique<T>();
}

struct TObjectFactoryEntry {
    const char* key;
    std::unique_ptr<TObject> (*make)();
};

// Every class of the scene objects by its key. Until a class is built its line makes
// its nearest built base.
const TObjectFactoryEntry kObjectTable[] = {
    {"", Make<TObject>},
    {"switcher", Make<TObject>},
    {"hidden", Make<TObject>},
    {"mover", Make<TObject>},
    {"arc_mover", Make<TObject>},
    {"shutter_object", Make<TShutterObject>},
    {"multytool", Make<TObject>},
    {"particle", Make<TObject>},
    {"cloud", Make<TObject>},
    {"animlinemover", Make<TObject>},
    {"anim", Make<TObject>},
    {"cadrobj", Make<TObject>},
    {"cadritemsobj", Make<TObject>},
    {"udflex", Make<TObject>},
    {"tag_object", Make<TTagObject>},
    {"labyrinth_object", Make<TLabyrinthObject>},
    {"balance_object", Make<TObject>},
    {"places_object", Make<TPlacesObject>},
    {"places_handle_object", Make<TPlacesHandleObject>},
    {"places_handle_object2", Make<TPlacesHandleObject>},
    {"placesitems_object", Make<TPlacesItemsObject>},
    {"placesitems_handle_object", Make<TPlacesItemsHandleObject>},
    {"placesitems_handle_object2", Make<TPlacesItemsHandleObject>},
    {"ball_shooter_object", Make<TObject>},
    {"asterix", Make<TObject>},
    {"gun_ball", Make<TGunBallObject>},
    {"moving_clock_arrow", Make<TObject>},
    {"button_seq_control", Make<TButtonSequenceControlObject>},
    {"light_checkbutton", Make<TObject>},
    {"light_checkbutton2", Make<TObject>},
    {"slider", Make<TObject>},
    {"dragslider", Make<TObject>},
    {"springedobj", Make<TObject>},
    {"timer", Make<TObject>},
    {"shape", Make<TObject>},
    {"focuser", Make<TObject>},
    {"ghost", Make<TGhostObject>},
    {"infrared", Make<TInfraredObject>},
    {"clockarrow", Make<TObject>},
    {"limitedarrow", Make<TObject>},
    {"clock", Make<TObject>},
    {"video", Make<TVideoObject>},
    {"animfile", Make<TObject>},
    {"transp", Make<TObject>},
    {"bring_to_top", Make<TObject>},
    {"group", Make<TObject>},
    {"fgroup", Make<TObject>},
    {"slide_rotator", Make<TSlideImageRotator>},
    {"case_lock", Make<TCaseLockObject>},
    {"rotator", Make<TObject>},
    {"counter", Make<TObject>},
    {"textinfo", Make<TObject>},
    {"textinfoswitch", Make<TObject>},
    {"morph_obj", Make<TObject>},
    {"double_morph_obj", Make<TObject>},
    {"morph_obj2", Make<TObject>},
    {"map_obj", Make<TObject>},
    {"sound_obj", Make<TObject>},
    {"me_group", Make<TObject>},
    {"dialog_obj", Make<TObject>},
    {"uv_obj", Make<TObject>},
    {"uvspin_obj", Make<TObject>},
    {"light_obj", Make<TObject>},
    {"fading_video", Make<TObject>},
    {"delay_loops_sound", Make<TObject>},
    {"blending_obj", Make<TObject>},
    {"collection_item", Make<TObject>},
    {"note_collection", Make<TObject>},
    {"note_collection_item", Make<TObject>},
    {"doublescore", Make<TObject>},
    {"doublescorecounter", Make<TObject>},
    {"text_obj", Make<TObject>},
    {"change_on_click", Make<TObject>},
    {"change_on_clickp", Make<TObject>},
    {"spinner", Make<TSpinnerObject>},
    {"spinner_seq", Make<TSpinnerSequenceObject>},
    {"spinner_echo", Make<TSpinnerEchoObject>},
    {"click_button", Make<TObject>},
    {"change_on_activate", Make<TObject>},
    {"change_on_activatep", Make<TObject>},
    {"finish_video_wrapper", Make<TFinishVideoWrapperObject>},
    {"conjunct_weight", Make<TConjunctWeightObject>},
    {"conjunct_weightp", Make<TConjunctWeightParentObject>},
    {"weight_system", Make<TWeightSystemObject>},
    {"weight_part", Make<TWeightPartObject>},
    {"seq_show", Make<TObject>},
    {"finder_mover", Make<TObject>},
    {"mouse_enter", Make<TObject>},
    {"target", Make<TObject>},
    {"trajectorymovercadr2", Make<TObject>},
};
}  // namespace

std::unique_ptr<TObject> TObjectFactory::Create(const std::string& typeKey) {
    TEngineContext& context = GetEngineContext();
    if (!context.objectFactory) context.objectFactory = std::make_unique<TObjectFactory>();
    for (const TObjectFactoryEntry& entry : kObjectTable) {
        if (typeKey == entry.key) return entry.make();
    }
    return nullptr;
}

std::vector<std::string> ObjectFactoryKeys() {
    std::vector<std::string> keys;
    for (const TObjectFactoryEntry& entry : kObjectTable) keys.emplace_back(entry.key);
    return keys;
}

std::unique_ptr<TGameSpace> TRoomFactory::CreateRoom(int32_t, int32_t) {
    TEngineContext& context = GetEngineContext();
    if (!context.roomFactory) context.roomFactory = std::make_unique<TRoomFactory>();
    return std::make_unique<TRoom>();
}

std::unique_ptr<TObject> CreateSceneObject(const std::string& typeKey) {
    TEngineContext& context = GetEngineContext();
    if (!context.objectFactory) context.objectFactory = std::make_unique<TObjectFactory>();
    return context.objectFactory->Create(typeKey);
}
