/*
 * Checks that the object and effector factories know exactly the listed keys, and that the engine
 * context fills and empties its factory slots correctly. Two tables pair each key with the
 * expected kind; the tests compare the factory's key list with the table, then create one instance
 * per key and check its kind. Objects are identified by their type number, effectors by their C++
 * class. The last test works on the shared engine context, so the order of its steps matters:
 * empty, install a host factory, start, shut down, then ask again.
 */
#include "scene/effector.h"
#include "scene/effector_factory.h"
#include "scene/effector_kinds.h"
#include "scene/engine_context.h"
#include "scene/game_space.h"
#include "scene/object_factory.h"
#include "scene/objects/object.h"
#include "scene/random_effector.h"
#include "scene/shake_effector.h"
#include "scene/show_pocket_effector.h"
#include "scene/trajectory_effector.h"
#include "scene_fixture.h"

#include <typeinfo>

namespace {

// The kind is the number the object reports, and it need not be unique: "morph_obj" and
// "double_morph_obj" both give 51. A match therefore does not prove which class was made.
struct TKeyKind {
    const char* key;
    int32_t kind;
};

// Every key of the room files with the kind of the class it makes, in table order.
const TKeyKind kObjectKeys[] = {
    {"", 0}, {"switcher", 2}, {"hidden", 1}, {"mover", 0}, {"arc_mover", 13}, {"shutter_object", 34},
    {"multytool", 0}, {"particle", 47}, {"cloud", 0}, {"animlinemover", 12}, {"anim", 11}, {"cadrobj", 18},
    {"cadritemsobj", 19}, {"udflex", 25}, {"tag_object", 38}, {"labyrinth_object", 26}, {"balance_object", 15},
    {"places_object", 33}, {"places_handle_object", 32}, {"places_handle_object2", 32}, {"placesitems_object", 33},
    {"placesitems_handle_object", 32}, {"placesitems_handle_object2", 32}, {"ball_shooter_object", 16},
    {"asterix", 14}, {"gun_ball", 0}, {"moving_clock_arrow", 30}, {"button_seq_control", 17},
    {"light_checkbutton", 27}, {"light_checkbutton2", 28}, {"slider", 35}, {"dragslider", 36}, {"springedobj", 37},
    {"timer", 0}, {"shape", 45}, {"focuser", 60}, {"ghost", 22}, {"infrared", 23}, {"clockarrow", 20},
    {"limitedarrow", 29}, {"clock", 21}, {"video", 10}, {"animfile", 39}, {"transp", 40}, {"bring_to_top", 41},
    {"group", 42}, {"fgroup", 42}, {"slide_rotator", 43}, {"case_lock", 44}, {"rotator", 46}, {"counter", 48},
    {"textinfo", 49}, {"textinfoswitch", 50}, {"morph_obj", 51}, {"double_morph_obj", 51}, {"morph_obj2", 52},
    {"map_obj", 53}, {"sound_obj", 54}, {"me_group", 55}, {"dialog_obj", 56}, {"uv_obj", 57}, {"uvspin_obj", 59},
    {"light_obj", 58}, {"fading_video", 58}, {"delay_loops_sound", 62}, {"blending_obj", 63},
    {"collection_item", 64}, {"note_collection", 65}, {"note_collection_item", 66}, {"doublescore", 67},
    {"doublescorecounter", 69}, {"text_obj", 68}, {"change_on_click", 70}, {"change_on_clickp", 71},
    {"spinner", 72}, {"spinner_seq", 73}, {"spinner_echo", 74}, {"click_button", 75}, {"change_on_activate", 76},
    {"change_on_activatep", 77}, {"finish_video_wrapper", 78}, {"conjunct_weight", 79}, {"conjunct_weightp", 80},
    {"weight_system", 83}, {"weight_part", 82}, {"seq_show", 0}, {"finder_mover", 0}, {"mouse_enter", 84},
    {"target", 85}, {"trajectorymovercadr2", 0},
};

// Every effector kind by its key, in table order.
struct TEffectorKey {
    const char* key;
    // A reference, because type_info cannot be copied; the objects behind typeid live until the
    // program ends.
    const std::type_info& kind;
};
const TEffectorKey kEffectorKeys[] = {
    {"", typeid(TEffector)},
    {"cadr", typeid(TCadrEffector)},
    {"parent_signal", typeid(TParentSignalEffector)},
    {"random", typeid(TRandomEffector)},
    {"randomsv", typeid(TRandomEffectorOwnSV)},
    {"trajectory", typeid(TTrajectoryEffector)},
    {"showpocket", typeid(TShowPocketEffector)},
    {"shake", typeid(TShakeEffector)},
};

class FactoryTest : public SceneTest {};

}  // namespace

TEST_F(FactoryTest, EveryObjectKeyMakesAnObjectOfItsKindAndNothingElseMakesOne) {
    std::vector<std::string> keys;
    for (const TKeyKind& k : kObjectKeys) keys.emplace_back(k.key);
    // Comparing whole lists catches a missing, extra, repeated or moved key, so a new factory key
    // needs its row at the same position in the table.
    EXPECT_EQ(ObjectFactoryKeys(), keys);
    for (const TKeyKind& k : kObjectKeys) {
        std::unique_ptr<TObject> object = CreateSceneObject(k.key);
        ASSERT_NE(object, nullptr) << k.key;
        EXPECT_EQ(object->GetObjectType(), k.kind) << k.key;
    }
    // Near misses of real keys: other capitals, or a space before or after. The lookup neither
    // folds case nor trims, and an unknown key gives null instead of a default object.
    for (const char* key : {"Switcher", "switcher ", " hidden", "flexible", "room", "HIDDEN"}) {
        EXPECT_EQ(CreateSceneObject(key), nullptr) << key;
    }
}

TEST_F(FactoryTest, EveryEffectorKeyMakesAnEffectorOfItsKindAndNothingElseMakesOne) {
    std::vector<std::string> keys;
    for (const TEffectorKey& k : kEffectorKeys) keys.emplace_back(k.key);
    EXPECT_EQ(EffectorFactoryKeys(), keys);
    for (const TEffectorKey& k : kEffectorKeys) {
        std::unique_ptr<TEffector> effector = CreateSceneEffector(k.key);
        ASSERT_NE(effector, nullptr) << k.key;
        // The named reference keeps the unique_ptr access out of the typeid operand, which is
        // evaluated for a polymorphic type. The result is still the class of the actual object.
        const TEffector& made = *effector;
        EXPECT_EQ(typeid(made), k.kind) << k.key;
        // A clone is of the same kind.
        std::unique_ptr<TEffector> clone(effector->Clone());
        const TEffector& copied = *clone;
        // A derived effector that inherited its parent's Clone would come back as the parent class
        // and fail here.
        EXPECT_EQ(typeid(copied), k.kind) << k.key;
    }
    for (const char* key : {"Cadr", "shake ", "keyframe"}) EXPECT_EQ(CreateSceneEffector(key), nullptr) << key;
}

TEST_F(FactoryTest, StartUpFillsOnlyEmptySlotsAndShutdownEmptiesThem) {
    TEngineContext& context = GetEngineContext();
    // The context is shared, so its slots are emptied first; otherwise a factory already present
    // would hide what start-up does.
    DestroyEngineFactories();
    // A host's own factory stays.
    struct HostObjects : TBaseObjectFactory {
        // Answers whatever key it is given. That tells it apart from the game's own factory, which
        // returns null for unknown keys.
        std::unique_ptr<TObject> Create(const std::string&) override { return std::make_unique<TObject>(); }
    };
    context.objectFactory = std::make_unique<HostObjects>();
    // Kept only to compare addresses; the context owns the factory, and the pointer is dead once
    // the factories are destroyed.
    TBaseObjectFactory* host = context.objectFactory.get();
    CreateEngineFactories();
    EXPECT_EQ(context.objectFactory.get(), host);
    EXPECT_NE(CreateSceneObject("anything"), nullptr);
    // The two slots left empty were filled by the same call that spared the host's. The room
    // factory is used next, so null must stop the test here.
    ASSERT_NE(context.roomFactory, nullptr);
    ASSERT_NE(context.effectorFactory, nullptr);
    std::unique_ptr<TGameSpace> room = context.roomFactory->CreateRoom(1, 2);
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->GetObjects().empty());
    DestroyEngineFactories();
    // Shutdown makes no exception for the host's factory: it is removed like the game's own.
    EXPECT_EQ(context.objectFactory, nullptr);
    EXPECT_EQ(context.roomFactory, nullptr);
    EXPECT_EQ(context.effectorFactory, nullptr);
    // Asking an empty slot installs the game's own.
    EXPECT_EQ(CreateSceneObject("Switcher"), nullptr);
    // The slot is filled even though the request itself failed on its unknown key. That null also
    // shows that the host's factory, which accepts any key, is gone.
    EXPECT_NE(context.objectFactory, nullptr);
    // Every hook starts empty.
    const void* hooks[] = {context.commandHandler,   context.spaceRegistry,    context.roomController,
                           context.sceneProfile,     context.toolFactory,      context.helpTextLine,
                           context.itemsPanel,       context.pocketFactory,    context.pocketBackButton,
                           context.listItemFactory,  context.collectionList,   context.toolEffectRegistry};
    // As const void pointers, hooks of unrelated types fit into one loop. Still null at this
    // point, they also show that starting and stopping the factories installs none of them.
    for (const void* hook : hooks) EXPECT_EQ(hook, nullptr);
}
