#include "scene/object_factory.h"

#include <iterator>

#include "scene/engine_context.h"
#include "scene/game_space.h"
#include "scene/objects/anim_file_object.h"
#include "scene/objects/anim_object.h"
#include "scene/objects/asterix_object.h"
#include "scene/objects/cadr_items_object.h"
#include "scene/objects/cadr_object.h"
#include "scene/objects/clouds_object.h"
#include "scene/objects/delay_loops_sound_object.h"
#include "scene/objects/finish_video_wrapper_object.h"
#include "scene/objects/flexible_object.h"
#include "scene/objects/focuser_object.h"
#include "scene/objects/ghost_object.h"
#include "scene/objects/hidden_object.h"
#include "scene/objects/infrared_object.h"
#include "scene/objects/light_object.h"
#include "scene/objects/object.h"
#include "scene/objects/particle_object.h"
#include "scene/objects/rotator_object.h"
#include "scene/objects/show_sequence_object.h"
#include "scene/objects/switcher_object.h"
#include "scene/objects/uv_object.h"
#include "scene/objects/video_object.h"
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
    {"switcher", Make<TSwitcherObject>},
    {"hidden", Make<THiddenObject>},
    {"mover", Make<TObject>},
    {"arc_mover", Make<TObject>},
    {"shutter_object", Make<TObject>},
    {"multytool", Make<TObject>},
    {"particle", Make<TParticleObject>},
    {"cloud", Make<TCloudsObject>},
    {"animlinemover", Make<TLineMovingAnimObject>},
    {"anim", Make<TAnimObject>},
    {"cadrobj", Make<TCadrObject>},
    {"cadritemsobj", Make<TCadrItemsObject>},
    {"udflex", Make<TUDFlexibleObject>},
    {"tag_object", Make<TObject>},
    {"labyrinth_object", Make<TObject>},
    {"balance_object", Make<TObject>},
    {"places_object", Make<TObject>},
    {"places_handle_object", Make<TObject>},
    {"places_handle_object2", Make<TObject>},
    {"placesitems_object", Make<TObject>},
    {"placesitems_handle_object", Make<TObject>},
    {"placesitems_handle_object2", Make<TObject>},
    {"ball_shooter_object", Make<TObject>},
    {"asterix", Make<TAsterixObject>},
    {"gun_ball", Make<TObject>},
    {"moving_clock_arrow", Make<TObject>},
    {"button_seq_control", Make<TObject>},
    {"light_checkbutton", Make<TObject>},
    {"light_checkbutton2", Make<TObject>},
    {"slider", Make<TObject>},
    {"dragslider", Make<TObject>},
    {"springedobj", Make<TObject>},
    {"timer", Make<TObject>},
    {"shape", Make<TObject>},
    {"focuser", Make<TFocuserObject>},
    {"ghost", Make<TGhostObject>},
    {"infrared", Make<TInfraredObject>},
    {"clockarrow", Make<TObject>},
    {"limitedarrow", Make<TObject>},
    {"clock", Make<TObject>},
    {"video", Make<TVideoObject>},
    {"animfile", Make<TAnimFileObject>},
    {"transp", Make<TObject>},
    {"bring_to_top", Make<TObject>},
    {"group", Make<TObject>},
    {"fgroup", Make<TObject>},
    {"slide_rotator", Make<TObject>},
    {"case_lock", Make<TObject>},
    {"rotator", Make<TRotatorObject>},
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
    {"uv_obj", Make<TUVObject>},
    {"uvspin_obj", Make<TUVSpinObject>},
    {"light_obj", Make<TLightObject>},
    {"fading_video", Make<TLightObject>},
    {"delay_loops_sound", Make<TDelayLoopsSoundObject>},
    {"blending_obj", Make<TObject>},
    {"collection_item", Make<TObject>},
    {"note_collection", Make<TObject>},
    {"note_collection_item", Make<TObject>},
    {"doublescore", Make<TObject>},
    {"doublescorecounter", Make<TDoubleHOCadrObject>},
    {"text_obj", Make<TObject>},
    {"change_on_click", Make<TObject>},
    {"change_on_clickp", Make<TObject>},
    {"spinner", Make<TObject>},
    {"spinner_seq", Make<TObject>},
    {"spinner_echo", Make<TObject>},
    {"click_button", Make<TObject>},
    {"change_on_activate", Make<TObject>},
    {"change_on_activatep", Make<TObject>},
    {"finish_video_wrapper", Make<TFinishVideoWrapperObject>},
    {"conjunct_weight", Make<TObject>},
    {"conjunct_weightp", Make<TObject>},
    {"weight_system", Make<TObject>},
    {"weight_part", Make<TObject>},
    {"seq_show", Make<TShowSequenceObject>},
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
