// The room file: loading, textures, state and destruction. The visits, the per-frame
// work and input are in room_runtime.cpp, the answers to object reports in
// room_reports.cpp.

#include "scene/room.h"

#include <algorithm>

#include "core/log.h"
#include "data/buffer.h"
#include "data/xml.h"
#include "gfx/fader.h"
#include "scene/engine_context.h"
#include "scene/objects/object.h"
#include "scene/pocket.h"
#include "scene/scene_paths.h"

namespace {
// The verbs whose paths name objects of the room, at every moment they have; the
// deactivate lists and the effectors-after-tool and effectors-after-click lists keep what
// they say.
constexpr TObjectVerb kResolvedVerbs[] = {kVerbUnlock, kVerbLock,  kVerbActivate, kVerbShow,
                                          kVerbHide,   kVerbShow2, kVerbHide2,    kVerbEffector};

// A document the caller owns; a file that does not load gives a null root, and no name
// is not tried at all.
const TiXmlElement* LoadOwnedRoot(const std::string& name, std::unique_ptr<TiXmlDocument>& document) {
    if (!name.empty()) return LoadXmlRoot(name, document);
    document.reset();
    return nullptr;
}
}  // namespace

// TBaseRoom.

TBaseRoom::TBaseRoom() { objectsUpdate = false; }

TBaseRoom::~TBaseRoom() {
    // The qualified call states that this class's version runs: in a destructor, overrides of
    // derived classes are already out of reach.
    TBaseRoom::Reset(true);
    // Points into the lists below, so it is dropped before they are destroyed.
    mCurrentItemsList = nullptr;
    mItemsLists.clear();
    mTransientDrawables.Clear();
}

void TBaseRoom::Reset(bool deleteAll) {
    TGameSpace::Reset(deleteAll);
    ReleaseObjects(deleteAll);
}

// Recomputes the cached pointer from the index on each call. A negative index, or one past the
// last list, gives null, so callers must test the result.
ItemsList* TBaseRoom::CurrentItemsList() {
    const bool inside = mItemsListIndex >= 0 && static_cast<size_t>(mItemsListIndex) < mItemsLists.size();
    mCurrentItemsList = inside ? mItemsLists[static_cast<size_t>(mItemsListIndex)].get() : nullptr;
    return mCurrentItemsList;
}

// Tells apart a room with no current list, an object that is on no item of the list, and an item
// that is there but marked as not findable.
TItemLookup TBaseRoom::LookUpItem(const TObject* object) {
    const ItemsList* list = CurrentItemsList();
    if (list == nullptr) return TItemLookup::kNoList;
    const TListItem* item = list->FindItemOfObject(object);
    if (item == nullptr) return TItemLookup::kNoItem;
    return item->findable ? TItemLookup::kFindable : TItemLookup::kNotFindable;
}

void TBaseRoom::LoadObjectsState(TBaseBuffer& buffer) {
    TGameSpace::LoadObjectsState(buffer);
    const std::string hint = buffer.ReadString();
    // A record that ends before the hint leaves the present hint in place instead of blanking it.
    if (!buffer.ReadPastEnd()) mHintOnShow = hint;
}

void TBaseRoom::SaveObjectsState(TBaseBuffer& buffer) {
    TGameSpace::SaveObjectsState(buffer);
    buffer.WriteString(mHintOnShow);
}

// TRoom: the file.

TRoom::TRoom() = default;

TRoom::~TRoom() {
    TRoom::Reset(true);
    ReleaseObjects(true);
    // Cleared before the pockets it may point to are destroyed.
    mOpenPocket = nullptr;
    for (auto& pocket : mPockets) pocket->Reset(true);
    mPockets.clear();
    mShadow.reset();
    mGlobalTools.reset();
    mLockedToClose.clear();
}

void TRoom::Reset(bool deleteAll) {
    TBaseRoom::Reset(deleteAll);
    ResetPockets(deleteAll);
    // The list holds plain pointers to objects, so it must not outlive a reset that deletes them.
    if (deleteAll) mLockedToClose.clear();
}

// Builds the room in dependency order: attributes, objects, pockets, item lists, path names,
// tools, sounds and effectors. Later steps look up what earlier ones made, so moving one can leave
// names unresolved. A file that does not load returns early with the list index at 0 and the room
// flag set.
void TRoom::LoadFile(const std::string& path) {
    mItemsListIndex = 0;
    mRoomFlag = true;
    // The room's own document: files loaded on the way cannot free it.
    std::unique_ptr<TiXmlDocument> document;
    const TiXmlElement* root = LoadOwnedRoot(path, document);
    if (root == nullptr) return;
    mDescriptionPath = path;
    const TiXmlElement* common = root->FirstChildElement("Common");
    mSetToolsToOpenPocketAuto = XmlAttrBool(common, "settoolstoopenpocketauto", mSetToolsToOpenPocketAuto);
    mBackHintY = XmlAttrInt(common, "back_hint_y", 0);
    mBackHintX = XmlAttrInt(common, "back_hint_x", 0);
    std::vector<std::string> animFiles;
    XmlAttrSplit(common, "animfiles", ',', animFiles);
    // These documents own the trees behind the roots, which are read twice: for objects soon
    // after, and for effectors near the end. They have to live until the function returns.
    std::vector<std::unique_ptr<TiXmlDocument>> animDocuments(animFiles.size());
    std::vector<const TiXmlElement*> animRoots(animFiles.size(), nullptr);
    for (size_t i = 0; i < animFiles.size(); ++i) {
        // A file that fails leaves a null root in its own slot, so the files after it keep their
        // positions.
        animRoots[i] = LoadOwnedRoot(SafeAssetName(animFiles[i], "animation file"), animDocuments[i]);
    }

    LoadAttributes(common);
    if (const TiXmlElement* objects = root->FirstChildElement("Objects")) {
        LoadObjects(objects, nullptr);
        // Runs before the listener is set, so that objects coming from the animation files are in
        // place by then.
        BindAnimFiles(animRoots);
        SetObjectsListener(this);
    }
    LoadPockets(root->FirstChildElement("pockets"));
    // The backdrop is hit by its rectangle only, whatever its element says.
    if (!mObjects.empty()) mObjects.front()->boundsOnly = true;

    if (const TiXmlElement* lists = root->FirstChildElement("lists")) {
        std::vector<const TiXmlElement*> children;
        XmlChildElements(lists, "list", children);
        for (const TiXmlElement* child : children) {
            auto list = std::make_unique<ItemsList>();
            list->LoadFromXml(child);
            mItemsLists.push_back(std::move(list));
        }
    }
    if (!mItemsLists.empty()) {
        mItemsListIndex = 0;
        mCurrentItemsList = mItemsLists.front().get();
    }
    for (auto& list : mItemsLists) {
        // Binding gives the items their object pointers, which the click limits set further down
        // are worked out from.
        list->BindObjects(mObjects);
        list->SetListener(this);
    }
    mHasItemsLists = !mItemsLists.empty();
    if (mHasItemsLists) LinkItemsToObjects();
    // Needs the pockets loaded, because a bare object name is looked up in them.
    ResolveNames();

    LoadTools(SceneTools(), root, true, RootId());
    if (const TiXmlElement* globals = root->FirstChildElement("globaltools")) {
        mGlobalTools = std::make_unique<TToolList>();
        LoadTools(*mGlobalTools, globals, false, RootId());
        // An empty list is dropped, so elsewhere a null check is enough to tell whether there are
        // global tools.
        if (mGlobalTools->empty()) mGlobalTools.reset();
        // Each global tool starts with one part collected.
        if (mGlobalTools) {
            for (auto& tool : *mGlobalTools) tool->CollectPart("");
        }
    }
    PlaceBackButton(root);
    LoadSounds(root);
    LoadEffectors(root);
    LoadItemsToFind(root);
    for (const TiXmlElement* animRoot : animRoots) LoadEffectors(animRoot);
    // Binding waits until the effectors of the room file and of the animation files have both been
    // read.
    BindEffectors();
    if (mSetToolsToOpenPocketAuto) SetToolsToOpenPocketAuto();
    AfterFileLoad();
    mOpenPocket = nullptr;
}

void TRoom::LoadAttributes(const TiXmlElement* e) {
    TGameSpace::LoadAttributes(e);
    if (e == nullptr) return;
    struct TText {
        const char* name;
        std::string TRoom::*field;
    };
    struct TBool {
        const char* name;
        const char* alias;
        bool TRoom::*field;
    };
    static const TBool kExits[] = {{"left", "", &TRoom::mLeft}, {"top", "", &TRoom::mTop}, {"right", "", &TRoom::mRight}};
    static const TText kExitRooms[] = {
        {"leftroom", &TRoom::mLeftRoom}, {"toproom", &TRoom::mTopRoom}, {"rightroom", &TRoom::mRightRoom}};
    mCloseFlag = XmlAttrString(e, "closeflag", "");
    mToolRef.toolId = XmlAttrString(e, "tool", "");
    mToolRef.subtoolId = XmlAttrString(e, "subtool", "");
    mDuplicatedCursor = XmlAttrBool(e, "duplicatedcursor", false);
    XmlAttrSplit(e, "runsounds", ',', mSoundNames);
    // Without the attribute the present hint stays, unlike the exits below, which fall back to
    // false or an empty name.
    mHintOnShow = XmlAttrString(e, "hint_on_show", mHintOnShow);
    for (const TBool& a : kExits) this->*a.field = XmlAttrBool(e, a.name, false);
    for (const TText& a : kExitRooms) this->*a.field = XmlAttrString(e, a.name, "");
    // Emptied first, so that loading the attributes again does not add to the names from before.
    mObjectsNeedLockedToClose.clear();
    XmlAttrSplit(e, "objneedlockedtoclose", ',', mObjectsNeedLockedToClose);
    mConnectedRooms.clear();
    XmlAttrSplit(e, "connectedroomsformap", ',', mConnectedRooms);
    mCloseAfterAllToolsTaken = XmlAttrBool(e, "closeafteralltoolstaken", false, "caatt");
    mCloseAfterAllToolsTakenUpdate = XmlAttrBool(e, "closeafteralltoolstakenupdate", false);
}

// Pairs files with animation objects by order: the first file fills the first such object, and so
// on. With three files and two objects, the third file's objects go straight into the room.
void TRoom::BindAnimFiles(const std::vector<const TiXmlElement*>& roots) {
    if (roots.empty()) return;
    size_t i = 0;
    // Goes by index and reads the size on each pass, so the loop stays valid if loading adds
    // objects to the list.
    for (size_t n = 0; n < mObjects.size() && i < roots.size(); ++n) {
        TObject* object = mObjects[n].get();
        if (object->GetObjectType() != kKindAnimFile) continue;
        if (roots[i] != nullptr) LoadObjects(roots[i], object);
        // Advances even when the root is null: a failed file still uses up its object, and the
        // next file does not slip into its place.
        ++i;
    }
    for (; i < roots.size(); ++i) {
        if (roots[i] != nullptr) LoadObjects(roots[i], nullptr);
    }
}

// Loads the pockets of one space and calls itself for those nested in them. The depth is counted
// up the parent chain: 0 for a room without a parent, 1 for its pockets. A space whose depth has
// reached the limit logs a message and loads none, which bounds the recursion whatever the file
// holds.
void TRoom::LoadPockets(const TiXmlElement* element) {
    std::vector<const TiXmlElement*> children;
    XmlChildElements(element, "pocket", children);
    if (children.empty()) return;
    int32_t depth = 0;
    for (const TGameSpace* space = this; space->GetParentSpace() != nullptr; space = space->GetParentSpace()) ++depth;
    if (depth >= kMaxPocketDepth) {
        LogPrintf(GetLog(), "pockets in %s nest deeper than %d: not loaded", SpacePath().c_str(), kMaxPocketDepth);
        return;
    }
    for (const TiXmlElement* child : children) {
        std::unique_ptr<TPocket> pocket =
            CreatePocket(XmlAttrString(child, "name", ""), XmlAttrString(child, "type", ""));
        // A factory may decline a type by returning null; that element is skipped with its nested
        // pockets.
        if (!pocket) continue;
        LogDebug(GetLog(), "Load pocket %s", pocket->GetSpaceName().c_str());
        // Set before the nested pockets load, because their depth count climbs through this link.
        pocket->SetParentSpace(this);
        pocket->LoadAttributes(child);
        pocket->FullName();
        pocket->mFolder = mFolder;
        pocket->LoadObjects(child, nullptr);
        if (pocket->GetBoxObject().empty() && !pocket->mObjects.empty()) {
            pocket->SetBoxObject(pocket->mObjects.front()->GetName());
        }
        if (const TObject* box = pocket->FindObject(pocket->GetBoxObject())) {
            // Each side is filled on its own. A pocket with y 40 and the rest 0, over a 200 by 150
            // box at 100, 50, becomes 100, 40, 200, 150. A 0 written in the file counts as left
            // out.
            if (pocket->x == 0) pocket->x = static_cast<int32_t>(box->GetScreenX());
            if (pocket->y == 0) pocket->y = static_cast<int32_t>(box->GetScreenY());
            if (pocket->w == 0) pocket->w = box->GetWidth();
            if (pocket->h == 0) pocket->h = box->GetHeight();
        }
        // Kept after the box has filled the gaps, so a later FitRect starts from these values and
        // not from the bare attributes.
        pocket->KeepLoadedRect();
        pocket->PlaceBackButton(child);
        // The plain pointer stays good after the move into the list below, since only the owning
        // pointer moves and the pocket keeps its address.
        pocket->SetObjectsListener(pocket.get());
        pocket->LoadPockets(child);
        pocket->SetOwner(this);
        pocket->AfterFileLoad();
        mPockets.push_back(std::move(pocket));
    }
}

// Limits each object that stands behind a visible item of some list. One match in a list is
// enough, so the search through its items stops there.
void TRoom::LinkItemsToObjects() {
    for (auto& list : mItemsLists) {
        for (auto& object : mObjects) {
            for (const auto& item : list->GetVisibleItems()) {
                if (std::find(item->objects.begin(), item->objects.end(), object.get()) == item->objects.end()) continue;
                // Found with one click, unless it may be clicked without end.
                if (object->clickLimit != kUnlimitedClicks) object->clickLimit = 1;
                break;
            }
        }
    }
}

// Completes paths that carry just an object name. In room "hall", a name found in pocket "drawer"
// gets "hall" and "drawer"; a name found in no pocket gets "hall" alone and so means the room
// itself. A path that already names either space is left as written.
void TRoom::ResolvePaths(TObject& object) {
    auto resolve = [this](TObjectActionList& list) {
        for (TObjectGroup& group : list) {
            for (TObjectPath& path : group) {
                if (!path.space1.empty() || !path.space2.empty()) continue;
                for (auto& pocket : mPockets) {
                    // The search also reaches pockets nested in this one, yet the name stored is
                    // that of the direct pocket. The first match in load order wins.
                    if (pocket->FindObject(path.name) != nullptr) {
                        path.space2 = pocket->GetName();
                        break;
                    }
                }
                path.space1 = GetName();
            }
        }
    };
    for (TObjectVerb verb : kResolvedVerbs) {
        for (int32_t moment = 0; moment < kMomentCount; ++moment) resolve(object.ActionsRef(verb, TMoment(moment)));
    }
    resolve(object.ActionsRef(kVerbEffectors, kAfterEvent));
    // Children carry action lists of their own, so the whole tree below the object is walked.
    for (const auto& child : object.GetChildren()) ResolvePaths(*child);
}

void TRoom::ResolveNames() {
    for (auto& object : mObjects) ResolvePaths(*object);
    for (auto& pocket : mPockets) {
        // Objects of a pocket are resolved against this room's name and pockets, so their bare
        // names can reach a neighbouring pocket.
        for (auto& object : pocket->mObjects) ResolvePaths(*object);
    }
}

std::unique_ptr<TPocket> TRoom::CreatePocket(const std::string& name, const std::string& type) {
    TPocketFactory* factory = GetEngineContext().pocketFactory;
    // Without a factory each type gives a plain pocket; with one, its answer is final, null
    // included.
    std::unique_ptr<TPocket> pocket = factory != nullptr ? factory->Create(type) : std::make_unique<TPocket>();
    if (pocket) pocket->SetSpaceName(name);
    return pocket;
}

void TRoom::BindEffectors() {
    TGameSpace::BindEffectors();
    for (auto& pocket : mPockets) pocket->BindEffectors();
}

void TRoom::CollectEffectorReferences(std::vector<std::string*>& references) const {
    TGameSpace::CollectEffectorReferences(references);
    for (const auto& pocket : mPockets) pocket->CollectEffectorReferences(references);
}

// The space's own objects come first, then the pockets in load order, each searching its nested
// ones in turn. When a name occurs twice, the outer object hides the inner one.
TObject* TRoom::FindObject(const std::string& id) {
    if (TObject* found = TGameSpace::FindObject(id)) return found;
    for (auto& pocket : mPockets) {
        if (TObject* found = pocket->FindObject(id)) return found;
    }
    return nullptr;
}

TGameSpace* TRoom::FindPocket(const std::string& name) { return FindPocketByName(name); }

TPocket* TRoom::FindPocketByName(const std::string& name) {
    for (auto& pocket : mPockets) {
        // The downcast rests on a pocket answering with itself or one of its nested pockets; a
        // FindPocket override that returned another kind of space would break it.
        if (TGameSpace* found = pocket->FindPocket(name)) return static_cast<TPocket*>(found);
    }
    return nullptr;
}

void TRoom::SetController(TRoomController* controller) {
    TGameSpace::SetController(controller);
    for (auto& pocket : mPockets) pocket->SetController(controller);
}

// Textures.

void TRoom::LoadTextures(int32_t arg) {
    if (mTexturesLoaded) return;
    TGameSpace::LoadTextures(arg);
    for (auto& pocket : mPockets) {
        // The other pockets stay without textures here and load them when they are shown.
        if (pocket->LoadsTexturesWithOwner()) pocket->LoadTextures(0);
    }
    LoadToolTextures(SceneTools(), true, RootId());
    if (mGlobalTools) {
        for (auto& tool : *mGlobalTools) tool->LoadTextures();
    }
    for (auto& list : mItemsLists) list->BroadcastA();
    // Rebuilt from the names at each load, so pointers from an earlier load do not linger. A name
    // that matches no object is left out.
    mLockedToClose.clear();
    for (const std::string& name : mObjectsNeedLockedToClose) {
        if (TObject* object = FindObject(name)) mLockedToClose.push_back(object);
    }
    // Set last and tested on entry, so repeated calls do nothing until the textures are unloaded.
    mTexturesLoaded = true;
}

void TRoom::UnloadTextures() {
    if (!mTexturesLoaded) return;
    TGameSpace::UnloadTextures();
    UnloadPocketTextures();
    for (auto& list : mItemsLists) list->BroadcastB();
    // The own id: a pocket never unloads the tools of the room it belongs to.
    UnloadToolTextures(SceneTools(), true, GetName());
    if (mGlobalTools) {
        for (auto& tool : *mGlobalTools) tool->UnloadTextures();
    }
    mTexturesLoaded = false;
}

void TRoom::UnloadPocketTextures() {
    for (auto& pocket : mPockets) {
        // Goes down first, so the innermost pockets release their textures before the ones around
        // them.
        pocket->UnloadPocketTextures();
        pocket->UnloadTextures();
    }
}

void TRoom::OnRoomTexturesReady() {
    for (auto& object : mObjects) object->AfterTexturesHook();
    for (auto& pocket : mPockets) pocket->OnRoomTexturesReady();
}

// State.

void TRoom::SaveState(TBaseBuffer& buffer) {
    TGameSpace::SaveState(buffer);
    buffer.WriteByte(mCurrent ? 1 : 0);
    buffer.WriteByte(mFirstEnterPending ? 1 : 0);
    buffer.WriteU32(static_cast<uint32_t>(mShowCount));
    buffer.WriteU32(static_cast<uint32_t>(mItemsListIndex));
    SaveObjectsState(buffer);
    for (auto& pocket : mPockets) {
        TBufferBin record;
        pocket->SaveState(record);
        buffer.WriteSubBuffer(record);
    }
}

void TRoom::LoadState(TBaseBuffer& buffer) {
    TGameSpace::LoadState(buffer);
    if (buffer.ReadPastEnd()) return;
    const bool current = buffer.ReadByte() != 0;
    const bool firstEnterPending = buffer.ReadByte() != 0;
    const int32_t showCount = static_cast<int32_t>(buffer.ReadU32());
    const int32_t itemsListIndex = static_cast<int32_t>(buffer.ReadU32());
    // The four values are read into locals and checked first, so a record cut short here leaves
    // the room's own fields untouched rather than half replaced.
    if (buffer.ReadPastEnd()) {
        LogPrintf(GetLog(), "scene state: the room record of %s ends early, kept as it was", GetName().c_str());
        return;
    }
    mCurrent = current;
    mFirstEnterPending = firstEnterPending;
    mShowCount = showCount;
    mItemsListIndex = itemsListIndex;
    // The saved index may not fit the lists of the present file; this call brings the cached
    // pointer in line, or makes it null.
    CurrentItemsList();
    LoadObjectsState(buffer);
    for (auto& pocket : mPockets) {
        TBufferBin record;
        // Each pocket has its own record, so one that cannot be read leaves that pocket as it was
        // and the loop goes on.
        if (ReadStateRecord(buffer, record, pocket->GetName())) pocket->LoadState(record);
    }
}
