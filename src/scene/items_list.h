#pragma once
// An items list: the things a player has to find in a hidden-object room. Each item
// stands for one or more scene objects, is shown in the host's items panel and, once
// found, hands the player the tool it carries. A room reads its lists from its file's
// `lists` element, keeps a current one and updates it every frame.
//
// The items are made by a host factory (TListItemFactory in the engine context); this
// game installs none, so every list it loads stays empty. The list keeps its tool, its
// action lists, its layout and its flags for the room and the host.
//
// Ownership: the list owns the items in play (the visible list); `all items` holds the
// same items in document order. Items left in reserve after loading are deleted.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/objects/object_records.h"

class TObject;
class TiXmlElement;

// A tool and one of its subtools, by id.
struct TToolRef {
    std::string toolId;
    std::string subtoolId;
};

// One thing to find (the host's class).
class TListItem {
public:
    virtual ~TListItem() = default;
    // True in the frame in which the item counts as found.
    virtual bool Update(float) { return false; }
    virtual void LoadFromXml(const TiXmlElement*, const std::string&) {}
    virtual void BroadcastA() {}
    virtual void BroadcastB() {}
    // The room hands over its top-level objects; the item keeps those it stands for.
    virtual void BindObjects(const std::vector<std::unique_ptr<TObject>>&) {}

    std::vector<TObject*> objects;
    bool found = false;
    bool findable = true;
    // Set by the item's loader: the item waits in reserve.
    bool reserve = false;
    int32_t foundCount = 0;
    int32_t neededCount = 1;
    TObjectToolEntry toolEntry;
};

class TListItemFactory {
public:
    virtual ~TListItemFactory() = default;
    virtual std::unique_ptr<TListItem> Create(const std::string& type) = 0;
};

class ItemsList;

class TItemsListListener {
public:
    virtual ~TItemsListListener() = default;
    // A found item's tool entry.
    virtual void OnItemToolFound(const TObjectToolEntry&) {}
    // The list is done: its owner runs the list's actions.
    virtual void OnItemsListDone(ItemsList&) {}
};

// Which of the list's object lists.
enum TItemsListVerb : int32_t {
    kItemsUnlock = 0,
    kItemsLock,
    kItemsVisible,
    kItemsHide,
    kItemsActivate,
    kItemsDeactivate,
    kItemsVerbCount
};

class ItemsList {
public:
    ItemsList() = default;
    virtual ~ItemsList();
    ItemsList(const ItemsList&) = delete;
    ItemsList& operator=(const ItemsList&) = delete;

    // Every item's first or second broadcast, in document order.
    virtual void BroadcastA();
    virtual void BroadcastB();

    // Clears the list, reads the attributes, makes one item per `item` child through the
    // host's factory, fills the places in play from the reserve (its last items first) and
    // deletes the rest of the reserve.
    void LoadFromXml(const TiXmlElement* element);
    // Updates every visible item; an item found now that carries a tool is marked found,
    // its entry joins the used tool entries, "findtool" is posted (500 ms) and the
    // listener told. Answers the number of visible items.
    int32_t Update(float seconds);
    // Update, then whether every visible item has been found as often as it needs.
    bool UpdateAndCheckDone(float seconds);
    void Clear();
    TListItem* FindItemOfObject(const TObject* object) const;
    bool HasItemOfObject(const TObject* object) const { return FindItemOfObject(object) != nullptr; }
    // The room hands its top-level objects to every item.
    void BindObjects(const std::vector<std::unique_ptr<TObject>>& objects);

    void SetListener(TItemsListListener* listener) { mListener = listener; }
    TItemsListListener* GetListener() const { return mListener; }
    const std::vector<std::unique_ptr<TListItem>>& GetVisibleItems() const { return mVisible; }
    const std::vector<TListItem*>& GetAllItems() const { return mAll; }
    // Appends an item in play (for a host that builds lists by code).
    void AddItem(std::unique_ptr<TListItem> item);
    const TObjectActionList& GetActions(TItemsListVerb verb) const { return mActions[verb]; }
    const TTaskGroups& GetTasks() const { return mTasks; }
    const TTaskGroups& GetTasksR() const { return mTasksR; }
    const TTaskGroups& GetDirections() const { return mDirections; }
    const TFlagGroups& GetFlags() const { return mFlags; }
    const TStateGroups& GetStates() const { return mStates; }
    const TNameList& GetConnectedItems() const { return mConnectedItems; }
    // Rows x cols, or `count` when both are 0.
    int32_t ItemsInPlay() const;

    TToolRef tool;
    std::string type;
    std::string folder;
    bool closeAfterComplete = true;
    bool runEffect = true;
    int32_t count = 12;
    int32_t rows = 3;
    int32_t cols = 4;
    int32_t spaceRows = 0;
    int32_t spaceCols = 0;
    int32_t offsetX = -100;
    int32_t offsetY = -100;

private:
    std::vector<std::unique_ptr<TListItem>> mVisible;
    std::vector<TListItem*> mAll;
    TItemsListListener* mListener = nullptr;
    TObjectActionList mActions[kItemsVerbCount];
    TTaskGroups mDirections;
    TTaskGroups mTasks;
    TTaskGroups mTasksR;
    TFlagGroups mFlags;
    TStateGroups mStates;
    TNameList mConnectedItems;
};
