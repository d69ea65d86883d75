/*
 * Makes effectors by searching a table that pairs each type key with a function building that
 * kind. CreateSceneEffector asks whatever factory sits in the engine context, so a different
 * factory installed there takes over; the table is searched only by TEffectorsFactory. Both paths
 * fill an empty slot first.
 */
#include "scene/effector_factory.h"

#include "scene/effector.h"
#include "scene/effector_kinds.h"
#include "scene/random_effector.h"
#include "scene/shake_effector.h"
#include "scene/show_pocket_effector.h"
#include "scene/trajectory_effector.h"
#include "scene/engine_context.h"

namespace {
// Gives every kind the same signature, so that the table can hold plain function pointers.
template <typename T>
std::unique_ptr<TEffector> Make() {
    return std::make_unique<T>();
}

struct TEffectorFactoryEntry {
    const char* type;
    std::unique_ptr<TEffector> (*make)();
};

// A new kind needs one row here, and EffectorFactoryKeys then lists it in the same position.
const TEffectorFactoryEntry kEffectorTable[] = {
    {"", Make<TEffector>},
    {"cadr", Make<TCadrEffector>},
    {"parent_signal", Make<TParentSignalEffector>},
    {"random", Make<TRandomEffector>},
    {"randomsv", Make<TRandomEffectorOwnSV>},
    {"trajectory", Make<TTrajectoryEffector>},
    {"showpocket", Make<TShowPocketEffector>},
    {"shake", Make<TShakeEffector>},
};
}  // namespace

std::unique_ptr<TEffector> TEffectorsFactory::Create(const std::string& type) {
    TEngineContext& context = GetEngineContext();
    if (!context.effectorFactory) context.effectorFactory = std::make_unique<TEffectorsFactory>();
    for (const TEffectorFactoryEntry& entry : kEffectorTable) {
        if (type == entry.type) return entry.make();
    }
    return nullptr;
}

std::vector<std::string> EffectorFactoryKeys() {
    std::vector<std::string> keys;
    for (const TEffectorFactoryEntry& entry : kEffectorTable) keys.emplace_back(entry.type);
    return keys;
}

std::unique_ptr<TEffector> CreateSceneEffector(const std::string& type) {
    TEngineContext& context = GetEngineContext();
    if (!context.effectorFactory) context.effectorFactory = std::make_unique<TEffectorsFactory>();
    return context.effectorFactory->Create(type);
}
