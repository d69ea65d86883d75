/*
 * Builds an items list from XML and runs it frame by frame. Loading reads the attributes through
 * small tables, asks the host's factory for the items and sorts them into visible ones and a
 * reserve. Afterwards mVisible owns the items and mAll points at the same ones, so code that
 * removes an item has to update both. Update then passes found tools on to the game and the
 * listener.
 */
#include "scene/items_list.h"

#include <algorithm>

#include "data/xml.h"
#include "scene/engine_context.h"
#include "scene/game_command.h"
#include "scene/objects/object.h"

namespace {
struct TListText {
    const char* name;
    std::string ItemsList::*field;
};
struct TListBool {
    const char* name;
    bool def;
    bool ItemsList::*field;
};
// The member pointer lets one loop in LoadFromXml fill these fields; an entry without a range of
// its own is read with kXmlCoordinates.
struct TListInt {
    const char* name;
    int32_t def;
    int32_t ItemsList::*field;
    TXmlRange range = kXmlCoordinates;
};
struct TListActions {
    const char* name;
    TItemsListVerb verb;
};

const TListActions kActions[] = {
    {"unlock", kItemsUnlock},   {"activate", kItemsActivate}, {"deactivate", kItemsDeactivate},
    {"visible", kItemsVisible}, {"hide", kItemsHide},         {"lock", kItemsLock},
};
const TListBool kBools[] = {
    {"closeaftercomplete", true, &ItemsList::closeAfterComplete},
    {"runeffect", true, &ItemsList::runEffect},
};
const TListInt kInts[] = {
    {"count", 12, &ItemsList::count},
    {"rows", 3, &ItemsList::rows, XmlCountUpTo(kMaxXmlScreenCount)},
    {"cols", 4, &ItemsList::cols, XmlCountUpTo(kMaxXmlScreenCount)},
    {"spacerows", 0, &ItemsList::spaceRows},
    {"spacecols", 0, &ItemsList::spaceCols}, {"offx", -100, &ItemsList::offsetX},
    {"offy", -100, &ItemsList::offsetY},
};
}  // namespace

ItemsList::~ItemsList() { Clear(); }

void ItemsList::BroadcastA() {
    for (TListItem* item : mAll) item->BroadcastA();
}

void ItemsList::BroadcastB() {
    for (TListItem* item : mAll) item->BroadcastB();
}

void ItemsList::Clear() {
    // The raw pointers go first, while mVisible can still supply the addresses to look for;
    // clearing mVisible deletes the items.
    for (const auto& item : mVisible) mAll.erase(std::remove(mAll.begin(), mAll.end(), item.get()), mAll.end());
    mVisible.clear();
}

// The default 3 x 4 gives 12. If just one of the two is 0 the product is 0, and count is not used.
int32_t ItemsList::ItemsInPlay() const { return rows == 0 && cols == 0 ? count : rows * cols; }

void ItemsList::AddItem(std::unique_ptr<TListItem> item) {
    if (!item) return;
    mAll.push_back(item.get());
    mVisible.push_back(std::move(item));
}

void ItemsList::LoadFromXml(const TiXmlElement* e) {
    Clear();
    tool.toolId = XmlAttrString(e, "tool", "");
    tool.subtoolId = XmlAttrString(e, "subtool", "");
    type = XmlAttrString(e, "type", "");
    for (const TListBool& a : kBools) this->*a.field = XmlAttrBool(e, a.name, a.def);
    for (const TListActions& a : kActions) ParseObjectActionList(XmlAttrString(e, a.name, ""), mActions[a.verb]);
    ParseTaskList(XmlAttrString(e, "directions", ""), mDirections);
    ParseTaskList(XmlAttrString(e, "tasks", ""), mTasks);
    ParseTaskList(XmlAttrString(e, "tasksr", ""), mTasksR);
    ParseFlagList(XmlAttrString(e, "flags", ""), mFlags);
    ParseStateList(XmlAttrString(e, "states", ""), mStates);
    mConnectedItems.clear();
    XmlAttrSplit(e, "connecteditems", ',', mConnectedItems);
    folder = XmlAttrString(e, "folder", "");
    for (const TListInt& a : kInts) this->*a.field = XmlAttrInt(e, a.name, a.def, a.range);

    TListItemFactory* factory = GetEngineContext().listItemFactory;
    std::vector<std::unique_ptr<TListItem>> reserve;
    std::vector<const TiXmlElement*> children;
    XmlChildElements(e, "item", children);
    for (const TiXmlElement* child : children) {
        std::unique_ptr<TListItem> item = factory != nullptr ? factory->Create(type) : nullptr;
        if (!item) continue;
        // The item's loader sets its reserve flag, so it has to run before the item is sorted
        // below.
        item->LoadFromXml(child, folder);
        mAll.push_back(item.get());
        (item->reserve ? reserve : mVisible).push_back(std::move(item));
    }
    const size_t inPlay = static_cast<size_t>(std::max(0, ItemsInPlay()));
    // With 12 places, 10 visible items and 5 in reserve, the fifth and then the fourth reserve
    // item join and three are left over. Visible items beyond the places are not removed.
    while (mVisible.size() < inPlay && !reserve.empty()) {
        mVisible.push_back(std::move(reserve.back()));
        reserve.pop_back();
    }
    // The leftovers are deleted when reserve goes out of scope, so mAll must drop them now or the
    // broadcasts would call deleted items.
    for (const auto& item : reserve) mAll.erase(std::remove(mAll.begin(), mAll.end(), item.get()), mAll.end());
}

int32_t ItemsList::Update(float seconds) {
    for (const auto& item : mVisible) {
        // Update stands first in the test so that items already found still get their frame. The
        // found flag set below makes an item hand over its tool once.
        if (!item->Update(seconds) || item->found || item->toolEntry.toolName.empty()) continue;
        item->found = true;
        AddUsedToolEntry(item->toolEntry);
        PostGameCommand(TGameCommand("findtool", 500, ""), false);
        if (mListener != nullptr) mListener->OnItemToolFound(item->toolEntry);
    }
    return static_cast<int32_t>(mVisible.size());
}

bool ItemsList::UpdateAndCheckDone(float seconds) {
    Update(seconds);
    // An empty list counts as done at once, since all_of is true for no items.
    return std::all_of(mVisible.begin(), mVisible.end(),
                       [](const auto& item) { return item->foundCount == item->neededCount; });
}

TListItem* ItemsList::FindItemOfObject(const TObject* object) const {
    for (const auto& item : mVisible) {
        if (std::find(item->objects.begin(), item->objects.end(), object) != item->objects.end()) return item.get();
    }
    return nullptr;
}

// Items made by a later load have not seen the objects, so the room has to bind again after
// loading.
void ItemsList::BindObjects(const std::vector<std::unique_ptr<TObject>>& objects) {
    for (const auto& item : mVisible) item->BindObjects(objects);
}
