#pragma once
// The one record through which the scene engine reaches the services it does not own:
// the three factories that turn type keys from room files into objects, rooms and
// effectors, the count of tools whose textures are loaded, and the host hooks. A host
// game may install any hook; this game installs none, so every slot below the factories
// stays null and each call site takes its path for a missing hook (no call, a null
// answer, an empty list).
//
// The factories are owned here: start-up fills their slots and shutdown empties them.
// The hooks are held: whoever installs one keeps it alive and takes it out again.

#include <cstdint>
#include <memory>

#include "scene/effector_factory.h"
#include "scene/object_factory.h"

class TCollectionList;
class TGameCommandHandler;
class TGameSpaceRegistry;
class THelpTextLine;
class THopaBaseUserInfo;
class TItemsPanel;
class TListItemFactory;
class TPocketBackButton;
class TPocketFactory;
class TRoomController;
class TToolEffectRegistry;
class TToolFactory;

struct TEngineContext {
    std::unique_ptr<TBaseEffectorsFactory> effectorFactory;
    std::unique_ptr<TBaseObjectFactory> objectFactory;
    std::unique_ptr<TBaseRoomFactory> roomFactory;
    // Tools whose textures are loaded right now.
    int32_t loadedTools = 0;

    // Host hooks, held.
    TRoomController* roomController = nullptr;        // given to every space made after it is set
    TGameCommandHandler* commandHandler = nullptr;    // immediate game commands
    TGameSpaceRegistry* spaceRegistry = nullptr;      // spaces by name, the current space
    TItemsPanel* itemsPanel = nullptr;
    TListItemFactory* listItemFactory = nullptr;
    TPocketFactory* pocketFactory = nullptr;
    TPocketBackButton* pocketBackButton = nullptr;
    THelpTextLine* helpTextLine = nullptr;
    TCollectionList* collectionList = nullptr;
    TToolFactory* toolFactory = nullptr;              // tools by type, before the plain ones
    TToolEffectRegistry* toolEffectRegistry = nullptr;  // effects of taken and applied tools
    THopaBaseUserInfo* sceneProfile = nullptr;        // the hidden-object profile
};

TEngineContext& GetEngineContext();

// Start-up: the object, room and effector factories, in that order, each only into an
// empty slot, then the executer registry. Shutdown: the effector, object and room factories, in that order.
void CreateEngineFactories();
void DestroyEngineFactories();
// Shutdown: the process-wide lists of the engine (queued game commands, blocked command
// names, scene tools, used tool entries, executers), emptied while the renderer that
// their textures belong to still exists.
void ReleaseSceneGlobals();
