#pragma once
// Rooms: game spaces loaded from one room file, with their close-up pockets, items lists,
// tools and the animation files they pull in. TBaseRoom adds to the space the room's own
// update and drawing rules, the items lists and a few settings a host reads; TRoom adds
// the file, the pockets and the answers to its objects' reports. In this game the main
// menu's backdrop is the one room; every other feature serves any room file.
//
// The room file: the root element (any name) holds `Common` (room, space, show, hide and
// music attributes), `Objects`, `pockets` (each `pocket` with its own attributes, its
// `object` children and nested `pocket` children), `lists` (`list` elements), `tools`,
// `globaltools` (a `tools` element inside), `sound`, `effector` and `itemtofind`
// elements. Each file of `animfiles` gives only its root's `object` and `effector`
// elements: its objects fill the room's `animfile` objects in order, and the files left
// over add top-level objects.
//
// Loading reads into documents the room owns, so a file loaded on the way (an animation
// file, an object's own file) cannot take the room's document away. Action paths that name
// only an object become room.pocket.object, the pocket being the first that holds the
// object, so a report from anywhere names the same object.
//
// A visit: Show (the space's show lists, the music rule, the cursor), Update and Draw every
// frame, input routed to the open pocket first, Hide (open pockets close, innermost first).
// Pockets open over the room with a zoom from the click point and a shadow behind them.
// Reports an object makes (a click, a tool applied, tools handed out) become pocket
// openings, posted game commands and profile pairs; what only a host could carry out goes
// to the host's controller and, without one (always here), nowhere.
//
// Ownership: the room owns its pockets (a pocket owns its nested ones), its shadow, its
// global tools, its items lists and its transient drawables; its own tools live in the
// engine-wide SceneTools.
//
// State (after the space's record, whose objects' part a room follows with its hint-on-
// show text): current flag, first-enter pending (bytes), show count, items-list index
// (int32), the objects' part again, then one sub-buffer per pocket with its own record.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/timed_draw_list.h"
#include "scene/game_space.h"
#include "scene/items_list.h"
#include "scene/show_pocket_effector.h"
#include "scene/tool.h"

class TFaderShadow;
class TPocket;
class TTool;
class TiXmlDocument;

class TBaseRoom : public TGameSpace, public TItemsListListener, public TShowPocketEffectorListener {
public:
    // The room updates its objects itself: the space's object update is off.
    TBaseRoom();
    ~TBaseRoom() override;

    int32_t GetSpaceType() const override { return kSpaceTypeRoom; }
    // The space's, then every object's tree is released (with deleteAll, deleted).
    void Reset(bool deleteAll) override;
    // The space's part, then the hint-on-show text.
    void LoadObjectsState(TBaseBuffer& buffer) override;
    void SaveObjectsState(TBaseBuffer& buffer) override;
    // The space's show, no held tool, the default cursor; the drawable "909090" goes.
    void Show() override;
    // The first hide logs the played time (hidden-object profile only); the hover text
    // clears; the space's hide.
    int32_t Hide() override;
    // Layer 0 inside the clip rectangle (ghosts only through the held lens), then the
    // first two transient effects and the transient drawables.
    void Draw() override;
    // Hands the drag to the objects from the last to the first; the first taker ends it.
    bool OnMouseDrag(TSceneMouseEvent& event) override;
    // The space's update, the controller's frame notice, every object (ghost and infrared
    // objects only under the lens), the current items list and the transient drawables.
    bool Update(float seconds) override;
    TItemLookup LookUpItem(const TObject* object) override;

    // Every top-level object moves by the step.
    virtual void SetObjectsOffset(int32_t dx, int32_t dy);
    // Hint marks stay only on objects that lead somewhere; this game never switches them on.
    virtual void UpdateHintMarks(bool on);

    // The list at the current index, or null.
    ItemsList* CurrentItemsList();
    const std::vector<std::unique_ptr<ItemsList>>& GetItemsLists() const { return mItemsLists; }
    int32_t GetItemsListIndex() const { return mItemsListIndex; }
    bool HasItemsLists() const { return mHasItemsLists; }
    TTimedDrawList& TransientDrawables() { return mTransientDrawables; }
    const std::string& GetHintOnShow() const { return mHintOnShow; }
    const std::string& GetCloseFlag() const { return mCloseFlag; }
    const TToolRef& GetToolRef() const { return mToolRef; }
    bool HasDuplicatedCursor() const { return mDuplicatedCursor; }

    // TObjectListener: commands posted for objects; mouse reports to the controller.
    bool PostFlagCommand(const TObjectFlagRef& flag, TObject* object) override;
    bool PostCommand(const std::string& name, int32_t delay, TObject* object) override;
    void OnListenerNotify() override;
    void OnObjectMouseEnter(TObject* object, const TSceneMouseEvent& event) override;
    void OnObjectMouseLeave(TObject* object, const TSceneMouseEvent& event) override;
    void OnObjectMouseOver(TObject* object, const TSceneMouseEvent& event) override;
    void OnObjectClick(TObject* object, const TSceneMouseEvent& event) override;

protected:
    // Where the held lens tool's view lies: false without a lens (no ghost catcher held,
    // or no panel slot showing it).
    bool LensRect(bool special, TFloatRect& lens) const;
    void UpdateLensObject(TObject& object, float seconds);
    bool DrawsGhost(const TObject& ghost) const;

    ItemsList* mCurrentItemsList = nullptr;
    int32_t mItemsListIndex = 0;
    std::vector<std::unique_ptr<ItemsList>> mItemsLists;
    bool mHasItemsLists = false;
    std::string mCloseFlag;
    TToolRef mToolRef;
    std::string mHintOnShow;
    bool mDuplicatedCursor = false;
    TTimedDrawList mTransientDrawables;
    // Kept for the host.
    bool mLeft = false;
    bool mTop = false;
    bool mRight = false;
    std::string mLeftRoom;
    std::string mTopRoom;
    std::string mRightRoom;
    std::vector<std::string> mConnectedRooms;
};

class TRoom : public TBaseRoom {
public:
    // Pockets within pockets, counted from the room: far beyond any room's need, and few
    // enough that loading, drawing and saving them, which recurse, stay cheap.
    static constexpr int32_t kMaxPocketDepth = 32;

    TRoom();
    ~TRoom() override;

    // Room file.
    void LoadFile(const std::string& path) override;
    // The space's attributes, then the room's from `closeflag` on.
    void LoadAttributes(const TiXmlElement* element) override;
    void Reset(bool deleteAll) override;
    void LoadState(TBaseBuffer& buffer) override;
    void SaveState(TBaseBuffer& buffer) override;
    void LoadTextures(int32_t arg) override;
    void UnloadTextures() override;
    // The host's call once the textures are in: every object's video hook, then each pocket's.
    virtual void OnRoomTexturesReady();
    virtual void UnloadPocketTextures();
    // While loading: a pocket places the host's back button here.
    virtual void PlaceBackButton(const TiXmlElement*) {}
    // This room's and every pocket's.
    void SetController(TRoomController* controller);
    void BindEffectors() override;
    // The room's objects', then every pocket's: a pocket's objects bind the room's effectors.
    void CollectEffectorReferences(std::vector<std::string*>& references) const override;
    TObject* FindObject(const std::string& id) override;
    // The pocket of that name, one level of nesting down at most.
    TGameSpace* FindPocket(const std::string& name) override;
    TPocket* FindPocketByName(const std::string& name);
    // The host's pocket factory when installed, else a plain pocket.
    virtual std::unique_ptr<TPocket> CreatePocket(const std::string& name, const std::string& type);

    // Visits.
    void Show() override;
    void Enter() override;
    int32_t Hide() override;
    void RunShowActions() override;
    // With keep false the innermost open pocket runs its completion and the answer is true.
    virtual bool RequestClose(bool keep);
    bool Update(float seconds) override;
    void Draw() override;
    void DrawSecondLayer() override;
    virtual void DrawThirdEffect();

    // Input.
    bool OnClick(TSceneMouseEvent& event) override;
    bool OnMouseMove(TSceneMouseEvent& event) override;
    bool OnMouseDown(TSceneMouseEvent& event) override;
    TObject* ObjectAt(int32_t x, int32_t y) override;
    TObject* HoveredObject() const override;
    bool GetCursorKind(int32_t x, int32_t y, std::string& name) override;

    // Pockets.
    void ShowPocket(TPocket* pocket, int32_t x, int32_t y);
    // Closes the innermost open pocket, or with all every open level; false when none is open.
    bool ClosePocket(bool all);
    void ResetPockets(bool deleteAll);
    void SetObjectsOffset(int32_t dx, int32_t dy) override;
    // Every object has used its tools, every object of `objneedlockedtoclose` is locked and
    // every pocket agrees.
    bool AllToolsTaken();

    // Hints.
    bool UseHint() override;
    void ShowBackHint();
    void UpdateHintMarks(bool on) override;
    void DropHintEffects();
    bool HasHintables();
    // Hints here, or through the connected rooms of the map, each room asked once.
    bool HasHintsAnywhere();
    // For each object, the first object (or child of one) that wants the first tool it
    // hands out; answers whether any was asked.
    bool FindToolTakers(const std::vector<TObject*>& objects, std::vector<TObject*>& takers);
    bool FindItemsPanelSlot(const std::vector<TObject*>& takers, int32_t& takerIndex, int32_t& slotIndex);

    // Reports.
    bool OnToolsTaken(const std::vector<TObjectToolEntry>& entries, TObject* object, float delay) override;
    bool OnObjectToolApplied(TObject* object, TTool* tool, bool flag) override;
    bool OnObjectClicked(TObject* object) override;
    void UnlockObjects(const TObjectGroup& group) override;
    void LockObjects(const TObjectGroup& group) override;
    void OnItemToolFound(const TObjectToolEntry& entry) override;
    void OnItemsListDone(ItemsList& list) override;
    void OnShowPocketEffectorFinished(TShowPocketEffector* effector) override;
    void SetToolsToOpenPocketAuto();
    void PassToolsToMinigames();

    const std::vector<std::unique_ptr<TPocket>>& GetPockets() const { return mPockets; }
    TPocket* GetOpenPocket() const { return mOpenPocket; }
    const TFaderShadow* GetShadow() const { return mShadow.get(); }
    // True when this room or the outermost space it is in shows a shadow.
    bool HasShadow() const;
    const TToolList* GetGlobalTools() const { return mGlobalTools.get(); }
    bool IsCurrent() const { return mCurrent; }
    void SetCurrent(bool current) { mCurrent = current; }
    bool IsFirstEnterPending() const { return mFirstEnterPending; }
    const TNameList& GetToolsToClosePocket() const { return mToolsToClosePocket; }
    bool ClosesAfterAllToolsTaken() const { return mCloseAfterAllToolsTaken; }
    bool ClosesAfterAllToolsTakenOnUpdate() const { return mCloseAfterAllToolsTakenUpdate; }
    bool SetsToolsToOpenPocketAuto() const { return mSetToolsToOpenPocketAuto; }
    int32_t GetBackHintX() const { return mBackHintX; }
    int32_t GetBackHintY() const { return mBackHintY; }
    const TPoint& GetHintPoint() const { return mHintPoint; }

protected:
    // The pockets of the element, nested ones through the pockets themselves, at most
    // kMaxPocketDepth deep: the pockets of a pocket that deep are not loaded (logged).
    void LoadPockets(const TiXmlElement* element);
    void BindAnimFiles(const std::vector<const TiXmlElement*>& roots);
    void LinkItemsToObjects();
    void ResolveNames();
    // The objects' action paths that name only an object.
    void ResolvePaths(TObject& object);
    void ShowShadow();
    // The click, tool and after-tool transition chain of an object.
    void FollowTransitions(TObject& object, bool afterTool);
    void CollectHintablesOf(std::vector<TObject*>& list);
    bool HasHintsAnywhere(std::vector<const TRoom*>& asked);

    std::vector<std::unique_ptr<TPocket>> mPockets;
    TPocket* mOpenPocket = nullptr;
    std::unique_ptr<TFaderShadow> mShadow;
    TNameList mToolsToClosePocket;
    bool mCloseAfterAllToolsTaken = false;
    bool mCloseAfterAllToolsTakenUpdate = false;
    bool mCurrent = false;
    bool mFirstEnterPending = true;
    bool mHintGuard = false;
    int32_t mBackHintX = 0;
    int32_t mBackHintY = 0;
    std::unique_ptr<TToolList> mGlobalTools;
    TNameList mObjectsNeedLockedToClose;
    std::vector<TObject*> mLockedToClose;
    bool mSetToolsToOpenPocketAuto = true;
    TPoint mHintPoint;
};
