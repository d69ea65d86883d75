/*
 * Holds the single engine context and fills or empties its factory slots at start-up and shutdown,
 * along with the engine's shared lists.
 */
#include "scene/engine_context.h"

#include "scene/effector.h"
#include "scene/executer.h"
#include "scene/game_command.h"
#include "scene/game_space.h"
#include "scene/objects/object.h"
#include "scene/objects/object_records.h"
#include "scene/tool.h"

TEngineContext& GetEngineContext() {
    // Built on the first call, so code that runs during static initialisation can use it too.
    static TEngineContext context;
    return context;
}

void CreateEngineFactories() {
    TEngineContext& context = GetEngineContext();
    // A factory installed beforehand is kept, because only empty slots are filled.
    if (!context.objectFactory) context.objectFactory = std::make_unique<TObjectFactory>();
    if (!context.roomFactory) context.roomFactory = std::make_unique<TRoomFactory>();
    if (!context.effectorFactory) context.effectorFactory = std::make_unique<TEffectorsFactory>();
    RegisterExecuters();
}

void DestroyEngineFactories() {
    TEngineContext& context = GetEngineContext();
    context.effectorFactory.reset();
    context.objectFactory.reset();
    context.roomFactory.reset();
}

void ReleaseSceneGlobals() {
    ClearGameCommands();
    ClearSceneTools();
    ClearUsedToolEntries();
    ClearExecuters();
}
