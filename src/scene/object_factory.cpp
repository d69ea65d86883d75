/*
 * Turns a type key into a new scene object by way of one table that pairs keys with maker
 * functions, and makes rooms as well. CreateSceneObject goes through the factory held in the
 * engine context, while TObjectFactory::Create does the search itself. The creating functions
 * share that context and put a default factory there when its place is empty, so a first call sets
 * it up and later calls find it. The new object or room belongs to the caller.
 */
#include "scene/object_factory.h"

#include <iterator>

#include "scene/engine_context.h"
#include "scene/game_space.h"
#include "scene/objects/anim_file_object.h"
#include "scene/objects/anim_object.h"
#include "scene/objects/asterix_object.h"
#include "scene/objects/balance_object.h"
#include "scene/objects/button_sequence_control_object.h"
#include "scene/objects/cadr_items_object.h"
#include "scene/objects/cadr_object.h"
#include "scene/objects/case_lock_object.h"
#include "scene/objects/clouds_object.h"
#include "scene/objects/conjunct_weight_object.h"
#include "scene/objects/delay_loops_sound_object.h"
#include "scene/objects/finish_video_wrapper_object.h"
#include "scene/objects/flexible_object.h"
#include "scene/objects/focuser_object.h"
#include "scene/objects/ghost_object.h"
#include "scene/objects/arc_mover_object.h"
#include "scene/objects/blending_object.h"
#include "scene/objects/bring_to_top_object.h"
#include "scene/objects/change_on_activate_object.h"
#include "scene/objects/change_on_click_object.h"
#include "scene/objects/click_button_object.h"
#include "scene/objects/clock_arrow_object.h"
#include "scene/objects/clock_object.h"
#include "scene/objects/collection_item_object.h"
#include "scene/objects/dialog_object.h"
#include "scene/objects/group_object.h"
#include "scene/objects/gun_ball_object.h"
#include "scene/objects/ball_shooter_object.h"
#include "scene/objects/hidden_object.h"
#include "scene/objects/infrared_object.h"
#include "scene/objects/labyrinth_object.h"
#include "scene/objects/light_check_button_object.h"
#include "scene/objects/light_object.h"
#include "scene/objects/map_object.h"
#include "scene/objects/morphing_object.h"
#include "scene/objects/morphing_object2.h"
#include "scene/objects/mouse_enter_object.h"
#include "scene/objects/mouse_events_group.h"
#include "scene/objects/mover_object.h"
#include "scene/objects/moving_clock_arrow_object.h"
#include "scene/objects/multy_tool_object.h"
#include "scene/objects/note_collection_object.h"
#include "scene/objects/object.h"
#include "scene/objects/particle_object.h"
#include "scene/objects/places_object.h"
#include "scene/objects/rotator_object.h"
#include "scene/objects/shape_object.h"
#include "scene/objects/show_sequence_object.h"
#include "scene/objects/shutter_object.h"
#include "scene/objects/slide_image_rotator.h"
#include "scene/objects/slider_object.h"
#include "scene/objects/sound_object.h"
#include "scene/objects/spinner_object.h"
#include "scene/objects/switcher_object.h"
#include "scene/objects/tag_object.h"
#include "scene/objects/text_info_object.h"
#include "scene/objects/text_object.h"
#include "scene/objects/timer_object.h"
#include "scene/objects/trajectory_mover_object.h"
#include "scene/objects/transparent_object.h"
#include "scene/objects/uv_object.h"
#include "scene/objects/video_object.h"
#include "scene/objects/weight_system_object.h"
#include "scene/room.h"

namespace {
// One instance of this template serves as the maker of a table entry. T needs a constructor that
// takes no arguments, and its pointer must convert to TObject*, or the entry does not compile. The
// caller holds the result as a TObject and reaches what T adds through virtual methods or a cast.
template <typename T>
std::unique_ptr<TObject> Make() {
    return std::make_unique<T>();
}

// The maker is a plain function pointer without parameters, so an object is not told which key
// made it. Two keys may share a class, as light_obj and fading_video do with TLightObject;
// whatever sets such objects apart has to come from a later step.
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
    {"mover", Make<TMoverObject>},
    {"arc_mover", Make<TArcMoverObject>},
    {"shutter_object", Make<TShutterObject>},
    {"multytool", Make<TMultyToolObject>},
    {"particle", Make<TParticleObject>},
    {"cloud", Make<TCloudsObject>},
    {"animlinemover", Make<TLineMovingAnimObject>},
    {"anim", Make<TAnimObject>},
    {"cadrobj", Make<TCadrObject>},
    {"cadritemsobj", Make<TCadrItemsObject>},
    {"udflex", Make<TUDFlexibleObject>},
    {"tag_object", Make<TTagObject>},
    {"labyrinth_object", Make<TLabyrinthObject>},
    {"balance_object", Make<TBalanceObject>},
    {"places_object", Make<TPlacesObject>},
    {"places_handle_object", Make<TPlacesHandleObject>},
    {"places_handle_object2", Make<TPlacesHandleObject>},
    {"placesitems_object", Make<TPlacesItemsObject>},
    {"placesitems_handle_object", Make<TPlacesItemsHandleObject>},
    {"placesitems_handle_object2", Make<TPlacesItemsHandleObject>},
    {"ball_shooter_object", Make<TBallShooterObject>},
    {"asterix", Make<TAsterixObject>},
    {"gun_ball", Make<TGunBallObject>},
    {"moving_clock_arrow", Make<TMovingClockArrowObject>},
    {"button_seq_control", Make<TButtonSequenceControlObject>},
    {"light_checkbutton", Make<TLightCheckButtonObject>},
    {"light_checkbutton2", Make<TLCBResetOnUnlockObject>},
    {"slider", Make<TSliderObject>},
    {"dragslider", Make<TDragSliderObject>},
    {"springedobj", Make<TSpringedObject>},
    {"timer", Make<TTimerObject>},
    {"shape", Make<TShapeObject>},
    {"focuser", Make<TFocuserObject>},
    {"ghost", Make<TGhostObject>},
    {"infrared", Make<TInfraredObject>},
    {"clockarrow", Make<TClockArrowObject>},
    {"limitedarrow", Make<TLimitedArrowObject>},
    {"clock", Make<TClockObject>},
    {"video", Make<TVideoObject>},
    {"animfile", Make<TAnimFileObject>},
    {"transp", Make<TTransparentObject>},
    {"bring_to_top", Make<TBringToTopObject>},
    {"group", Make<TGroupObject>},
    {"fgroup", Make<TFoudedGroupObject>},
    {"slide_rotator", Make<TSlideImageRotator>},
    {"case_lock", Make<TCaseLockObject>},
    {"rotator", Make<TRotatorObject>},
    {"counter", Make<TActivateCounter>},
    {"textinfo", Make<TTextInfoObject>},
    {"textinfoswitch", Make<TTextInfoSwitchImageObject>},
    {"morph_obj", Make<TMorphingObject>},
    {"double_morph_obj", Make<TDoubleMorphingObject>},
    {"morph_obj2", Make<TMorphingObject2>},
    {"map_obj", Make<TMapObject>},
    {"sound_obj", Make<TSoundObject>},
    {"me_group", Make<TMouseEventsGroup>},
    {"dialog_obj", Make<TDialogObject>},
    {"uv_obj", Make<TUVObject>},
    {"uvspin_obj", Make<TUVSpinObject>},
    {"light_obj", Make<TLightObject>},
    {"fading_video", Make<TLightObject>},
    {"delay_loops_sound", Make<TDelayLoopsSoundObject>},
    {"blending_obj", Make<TBlendingObject>},
    {"collection_item", Make<TCollectionItemObject>},
    {"note_collection", Make<TNoteCollectionObject>},
    {"note_collection_item", Make<TNoteCollectionItemObject>},
    {"doublescore", Make<TDoubleScoreObject>},
    {"doublescorecounter", Make<TDoubleHOCadrObject>},
    {"text_obj", Make<TTextObject>},
    {"change_on_click", Make<TChangeOnClickObject>},
    {"change_on_clickp", Make<TChangeOnClickParentObject>},
    {"spinner", Make<TSpinnerObject>},
    {"spinner_seq", Make<TSpinnerSequenceObject>},
    {"spinner_echo", Make<TSpinnerEchoObject>},
    {"click_button", Make<TClickButtonObject>},
    {"change_on_activate", Make<TChangeOnActivateObject>},
    {"change_on_activatep", Make<TChangeOnActivateParentObject>},
    {"finish_video_wrapper", Make<TFinishVideoWrapperObject>},
    {"conjunct_weight", Make<TConjunctWeightObject>},
    {"conjunct_weightp", Make<TConjunctWeightParentObject>},
    {"weight_system", Make<TWeightSystemObject>},
    {"weight_part", Make<TWeightPartObject>},
    {"seq_show", Make<TShowSequenceObject>},
    {"finder_mover", Make<TFinderMoverObject>},
    {"mouse_enter", Make<TMouseEnterObject>},
    {"target", Make<TTargetObject>},
    {"trajectorymovercadr2", Make<TrajectoryMoverCadrImage2Object>},
};
}  // namespace

// Answers a new, default-constructed object, or null for a key the table does not have. The search
// reads no member of the factory it is called on, so the result depends on the key and the table
// alone.
std::unique_ptr<TObject> TObjectFactory::Create(const std::string& typeKey) {
    TEngineContext& context = GetEngineContext();
    // This also covers a call on a factory built elsewhere: the context then gets a new default
    // factory, not this instance. One that is already installed stays. When the call comes through
    // CreateSceneObject the place is filled by then, and nothing happens here.
    if (!context.objectFactory) context.objectFactory = std::make_unique<TObjectFactory>();
    // The search runs from the top and stops at the first equal key, so a second entry with the
    // same key further down would not be reached. The comparison is exact and minds case: timer
    // makes a TTimerObject, while Timer runs through the whole table without a match.
    for (const TObjectFactoryEntry& entry : kObjectTable) {
        if (typeKey == entry.key) return entry.make();
    }
    // An unknown key is reported by null, with no exception and no plain TObject in its place, so
    // a caller has to test the result before using it.
    return nullptr;
}

// Lists the keys in table order, read from the table itself and not from the factory in the
// context, so installing a different factory there does not change the answer. The strings are
// copies in a new vector, which the caller may sort or change.
std::vector<std::string> ObjectFactoryKeys() {
    std::vector<std::string> keys;
    for (const TObjectFactoryEntry& entry : kObjectTable) keys.emplace_back(entry.key);
    return keys;
}

// Both parameters are unnamed and unused: the pair (1, 2) and the pair (7, 0) give the same kind
// of room. The new TRoom goes straight to the caller and is not recorded in the context here.
std::unique_ptr<TGameSpace> TRoomFactory::CreateRoom(int32_t, int32_t) {
    TEngineContext& context = GetEngineContext();
    // The room factory has its own place in the context; filling it leaves objectFactory as it is.
    if (!context.roomFactory) context.roomFactory = std::make_unique<TRoomFactory>();
    return std::make_unique<TRoom>();
}

// The way in for code that has a key but no factory at hand. It asks whichever factory the context
// holds and passes a null answer on unchanged.
std::unique_ptr<TObject> CreateSceneObject(const std::string& typeKey) {
    TEngineContext& context = GetEngineContext();
    // This test cannot be left to the one in Create, because the call below already goes through
    // the pointer and would find it null the first time. Later calls use the same factory for as
    // long as the context keeps it.
    if (!context.objectFactory) context.objectFactory = std::make_unique<TObjectFactory>();
    return context.objectFactory->Create(typeKey);
}
