#pragma once
// The container scene objects live in. A space owns the top-level objects loaded from a
// room file, its keyframe effectors (and an own effector a pocket gives it), and up to
// three transient hint effects; it updates and draws them, hands mouse events to its
// objects and is the listener their reports reach. Rooms and pockets derive from it and
// override most loading, drawing and input; a plain space stands in for them in tests.
//
// Input: clicks and presses go to the top-level objects from the last to the first (the
// last one is drawn on top) until one takes them; moves go to all of them. Reports the
// space does not carry out itself pass to the host's controller, when one is installed.
//
// Ownership and order: objects are deleted before effectors, so a dying object never
// meets a dead effector, and effectors never touch their target while they die.
//
// State record (SaveState, LoadState), section "gamespace_" + the full name:
//   id (text), saved flag, hint used (bytes), saved text (text), played time (int32
//   thousandths), one sub-buffer per effector in list order, the draw-offset x and y
//   tweens, then SaveObjectsState: one sub-buffer per top-level object in list order.
// Records are matched by position: the space must come from the same room file. Every
// sub-buffer's length and check value are checked; one that fails, or that does not
// fit its effector or object, restores nothing of that effector or object (logged).
// Rooms and pockets append their own fields after the objects, and read theirs only
// while the buffer has not run short (TBaseBuffer::ReadPastEnd): a space whose own fields
// are cut restores nothing.
//
// Visits: each Show and each Hide hands one group of the space's show or hide lists to
// the space's own listener operations, the group of that visit (the show count), so a
// room can unlock a drawer on the second visit only; `freeze` and `freezehide` keep them
// at the first group. The same visit applies its state group to the player's profile and
// posts its flag group as game commands. The music settings are only read here; a room
// decides what to play when it is shown.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/draw_object.h"
#include "gfx/static_image.h"
#include "gfx/tween.h"
#include "scene/object_listener.h"
#include "scene/objects/object.h"

class TBaseBuffer;
class TEffector;
class TGameSpace;
class TRoomController;
class TTool;
class TiXmlElement;

// How a space sounds: it plays its objects' sounds by name.
class TGameSoundPlayer {
public:
    virtual ~TGameSoundPlayer() = default;
    virtual void PlaySound(const std::string&) {}
    virtual void PlaySoundList() {}
};

// The host's registry of spaces: the current space for an empty name, else the first one
// of that name, else null.
class TGameSpaceRegistry {
public:
    virtual ~TGameSpaceRegistry() = default;
    virtual TGameSpace* Find(const std::string& name) = 0;
    // How fast ghosts wander (0: they stay where they are).
    virtual float GhostSpeed() const { return 0.0f; }
    // A collected item flies off from (x, y) showing its picture at the scale, and its end
    // is posted as the message; a registry that shows no such flight does nothing.
    virtual void StartCollectionEffect(int32_t, int32_t, const std::string&, float, const std::string&,
                                       const std::string&, const std::string&) {}
    // The flight of the item of that id has ended.
    virtual void OnCollectionEffectDone(const std::string&) {}
};

struct TItemToFind {
    std::string id;
    StaticImage image;
};

constexpr int32_t kSpaceTypeRoom = 1;
constexpr int32_t kSpaceTypeMiniGame = 4;
constexpr int32_t kSpaceTypePocket = 8;
constexpr int32_t kSpaceTypeItemsRoom = 16;

// The object lists of a visit, in the order a visit hands them on.
enum TSpaceVerb : int32_t {
    kSpaceUnlock = 0,
    kSpaceLock,
    kSpaceShowObjects,
    kSpaceHideObjects,
    kSpaceActivate,
    kSpaceDeactivate,
    kSpaceVerbCount
};
// Whose lists they are: the room's completion (Show and Hide do not run them), each show,
// each hide.
enum TSpaceMoment : int32_t { kSpaceOwn = 0, kSpaceOnShow, kSpaceOnHide, kSpaceMomentCount };

// What a room's current items list says of an object, for the click executers.
enum class TItemLookup : int32_t {
    kNoList,       // no current list (a plain space never has one)
    kNoItem,       // no visible item stands for the object
    kNotFindable,  // its item may not be found yet
    kFindable,
};

class TGameSpace : public TGameSoundPlayer, public DrawObject, public TObjectListener {
public:
    TGameSpace();
    ~TGameSpace() override;
    TGameSpace(const TGameSpace&) = delete;
    TGameSpace& operator=(const TGameSpace&) = delete;

    // TGameSoundPlayer: through the sound manager.
    void PlaySound(const std::string& name) override;
    void PlaySoundList() override;

    virtual int32_t GetSpaceType() const { return 0; }
    bool IsOfType(int32_t mask) const { return (mask & GetSpaceType()) != 0; }
    // Played time, closing and state flags and effector references cleared; with
    // deleteAll also every effector and top-level object.
    virtual void Reset(bool deleteAll);
    // A space is also a drawable, whose own reset (nothing) stays reachable beside this one.
    using DrawObject::Reset;
    // Textures and the sound list, with the log lines "loadresource %s time  = %d" and
    // "unloadresource %s time  = %d". Both answer the milliseconds they took.
    virtual int32_t UnloadResources();
    virtual int32_t LoadResources(int32_t arg);
    virtual void LoadState(TBaseBuffer& buffer);
    virtual void LoadFile(const std::string&) {}
    // The space attributes of the element (the room file's `Common`), then its show and
    // hide lists and its music.
    virtual void LoadAttributes(const TiXmlElement* element);
    virtual void LoadObjectsState(TBaseBuffer& buffer);
    // Makes, loads and appends every `object` child (the parent's children when a parent
    // is given), nested objects after their parent; an unknown type skips the element and
    // everything nested in it.
    virtual void LoadObjects(const TiXmlElement* element, TObject* parent);
    // The show and hide lists, each read only when its attribute is there and not empty.
    virtual void LoadShowHideActions(const TiXmlElement* element);
    virtual void SaveObjectsState(TBaseBuffer& buffer);
    // Called once after a room file has loaded; empty in the space and the rooms.
    virtual void AfterFileLoad() {}
    // The first show enters the space; every object refreshes; then the show group of
    // this visit, its states and flags, the show sound and the sound list.
    virtual void Show();
    // The transient effects go, the hide sound plays, every object hears of it, then the
    // hide group of the visit (none before the first show); answers StopSounds'.
    virtual int32_t Hide();
    virtual void RunShowActions() {}
    // Every top-level object enters the room, then the controller hears of it.
    virtual void Enter();
    virtual std::string GetHoverText() const { return mHoverText; }
    virtual std::string GetRules() const { return mRules; }
    virtual std::string GetHelpFontName() const { return mHelpFontName; }
    virtual void SetStateFlag() { mStateFlag = true; }
    // Posts "closeminigame" and records the name under "GSD" in the player's profile.
    virtual void Close();
    // Layer 0, 1 and 2 of the objects.
    virtual void Draw();
    virtual void DrawSecondLayer() { DrawLayer(1); }
    virtual void DrawThirdLayer() { DrawLayer(2); }
    virtual void AddTime(float seconds) { mPlayedTime += seconds; }
    virtual void SaveState(TBaseBuffer& buffer);
    virtual bool OnClick(TSceneMouseEvent& event);
    virtual bool OnMouseMove(TSceneMouseEvent& event);
    virtual bool OnMouseDown(TSceneMouseEvent& event);
    virtual bool OnMouseDrag(TSceneMouseEvent&) { return false; }
    // Every object's textures once; a size of 0 takes the largest object's.
    virtual void LoadTextures(int32_t arg);
    virtual void UnloadTextures();
    virtual void AfterLoadResources(int32_t) {}
    virtual bool UseHint();
    virtual bool GetSecondStateFlag() const { return mSecondStateFlag; }
    // The music list and its three settings; an empty list turns StartMusicNow off.
    virtual void LoadMusic(const TiXmlElement* element);
    virtual void OpenSoundList();
    // The element's `sound` children become the sound list named after the space.
    virtual void LoadSounds(const TiXmlElement* element);
    virtual void CloseSoundList();
    virtual bool CanBeOpened() const { return mCanBeOpened; }
    virtual bool WantsClose() const { return false; }
    // Keeps the path; the file's `Common` gives the folder and the name (the id; a random
    // number when there is no name).
    virtual void LoadDescription(const std::string& path);
    virtual void BroadcastA(int32_t value);
    virtual void BroadcastB(int32_t value);
    virtual void BlockInput() { mInputBlocked = true; }
    virtual void UnblockInput() { mInputBlocked = false; }
    // The last top-level object that is hovered, else null.
    virtual TObject* HoveredObject() const;
    // The object under the point (under the held tool's hot spot when a tool is held).
    virtual TObject* ObjectAt(int32_t x, int32_t y);
    virtual TObject* FindObjectTakingTool(const std::string& toolId);
    // A room answers from its current items list; a plain space has none.
    virtual TItemLookup LookUpItem(const TObject*) { return TItemLookup::kNoList; }
    // A room answers its pocket of that name; a plain space has none.
    virtual TGameSpace* FindPocket(const std::string&) { return nullptr; }
    virtual TEffector* GetEffector(int32_t i) const;
    virtual int32_t EffectorCount() const { return static_cast<int32_t>(mEffectors.size()); }
    // A mini-game is handed the tools that open it; other spaces ignore them.
    virtual void SetMinigameTools(const TNameList&) {}
    // The cursor for the object under the point: its own, "active", "glass", "tool" or
    // none; false when nothing that takes input is there.
    virtual bool GetCursorKind(int32_t x, int32_t y, std::string& name);
    virtual int32_t StopSounds();
    virtual TObject* FindObject(const std::string& id);
    virtual bool Contains(int32_t x, int32_t y) const;
    // Each `effector` child, cloned once for every further object naming it.
    virtual void LoadEffectors(const TiXmlElement* element);
    virtual void BindEffectors();
    // The `effector` names of the objects that bind this space's effectors, in load order.
    virtual void CollectEffectorReferences(std::vector<std::string*>& references) const;

    // DrawObject: tweens, own effector, objects and transient effects; never finished.
    using DrawObject::Draw;
    bool Update(float seconds) override;

    // TObjectListener: the reports a plain space passes to the controller.
    bool OnToolsTaken(const std::vector<TObjectToolEntry>& entries, TObject* object, float delay) override;
    void UnlockObjects(const TObjectGroup& group) override;
    void LockObjects(const TObjectGroup& group) override;
    void ActivateObjects(const TObjectGroup& group) override;
    void DeactivateObjects(const TObjectGroup& group) override;
    void ShowObjects(const TObjectGroup& group) override;
    void HideObjects(const TObjectGroup& group) override;
    void StartEffector(const TObjectGroup& group, TObject* object) override;
    void StartEffectors(const TObjectGroup& group, TObject* object) override;
    void AddTasks(const TNameList& tasks, TObject* object) override;
    void RemoveTasks(const TNameList& tasks, TObject* object) override;
    void ApplyAObj(const TNameList& names, TObject* object) override;
    void ApplyRObj(const TNameList& names, TObject* object) override;
    void ApplyCObj(const TNameList& names, TObject* object) override;

    // The draw pass of one layer, inside the space's clip rectangle.
    void DrawLayer(int32_t layer);
    // Group i of the list into the player's profile (AddPair), or posts each flag of
    // group i that is not blocked; an index outside the groups does nothing.
    void ApplySpaceStateList(int32_t i, const TStateGroups& list);
    // Every top-level object's hintable objects, in object order.
    void CollectHintables(std::vector<TObject*>& list);
    void ApplySpaceFlagList(int32_t i, const TFlagGroups& list);
    // The id preceded by the names of the enclosing spaces: hall.desk.
    const std::string& FullName();
    // The names of the enclosing spaces and this one's, outermost first, joined by ".":
    // what the names of this space's pockets and objects are built on. Made from the
    // parent's once and kept (a new name or parent makes it again).
    const std::string& SpacePath();
    // The id of the outermost enclosing space that has one, else the own id.
    std::string RootId() const;
    TObject* FindParent(const TObject* object);
    void SetObjectsListener(TObjectListener* listener);
    // Every top-level object releases its tree; with deleteAll the objects go too.
    void ReleaseObjects(bool deleteAll);
    void LoadItemsToFind(const TiXmlElement* element);
    // Takes over the effector as the space's own (a pocket's zoom).
    void SetOwnEffector(std::unique_ptr<TEffector> effector);
    // A transient effect in slot 0..2, replacing what was there.
    void SetTransientEffect(int32_t slot, std::unique_ptr<DrawObject> effect);
    DrawObject* GetTransientEffect(int32_t slot) const;

    const std::string& GetSpaceName() const { return mSpaceName; }
    void SetSpaceName(const std::string& name);
    TGameSpace* GetParentSpace() const { return mParentSpace; }
    void SetParentSpace(TGameSpace* parent) {
        mParentSpace = parent;
        mSpacePathKnown = false;
    }
    TRoomController* GetController() const { return mController; }
    TEffector* GetOwnEffector() const { return mOwnEffector.get(); }
    void SetController(TRoomController* controller) { mController = controller; }
    const std::string& GetFolder() const { return mFolder; }
    const std::string& GetDescriptionPath() const { return mDescriptionPath; }
    const std::vector<std::unique_ptr<TObject>>& GetObjects() const { return mObjects; }
    // Takes a top-level object over (for spaces built by code).
    void AddObject(std::unique_ptr<TObject> object);
    // Hands a top-level object over to the caller (an object moving into another one);
    // null when it is not one of the space's top-level objects.
    std::unique_ptr<TObject> TakeObject(const TObject* object);
    // The top-level objects whose records the space's record holds, in order: its objects,
    // or, once frozen (before a top-level object is carried into another one), the objects
    // it had then, wherever they have gone.
    std::vector<TObject*> RecordObjects() const { return mRecordObjects.Of(mObjects); }
    void FreezeRecordObjects() { mRecordObjects.Freeze(mObjects); }
    const std::vector<std::unique_ptr<TEffector>>& GetEffectors() const { return mEffectors; }
    const std::vector<TItemToFind>& GetItemsToFind() const { return mItemsToFind; }
    TTool* GetHeldTool() const { return mHeldTool; }
    TObject* GetClickedObject() const { return mClickedObject; }
    TTween& OffsetXTween() { return mOffsetXTween; }
    TTween& OffsetYTween() { return mOffsetYTween; }
    TTween& ThirdTween() { return mThirdTween; }
    const int32_t* GetClipRect() const { return mClipRect; }
    float GetPlayedTime() const { return mPlayedTime; }
    bool TexturesLoaded() const { return mTexturesLoaded; }
    bool IsInputBlocked() const { return mInputBlocked; }
    bool IsClosing() const { return mClosing; }
    bool GetStateFlag() const { return mStateFlag; }
    bool IsHintUsed() const { return mHintUsed; }
    int32_t GetShowCount() const { return mShowCount; }
    const std::string& GetShowSound() const { return mShowSound; }
    const std::string& GetHideSound() const { return mHideSound; }
    bool CanShowBackHint() const { return mCanShowBackHint; }
    bool IsResetButtonAvailable() const { return mResetButtonAvailable; }
    int32_t GetVirtualWidth() const { return mVirtualWidth; }
    int32_t GetVirtualHeight() const { return mVirtualHeight; }
    std::vector<std::string>& SoundNames() { return mSoundNames; }
    const TObjectActionList& GetSpaceActions(TSpaceVerb verb, TSpaceMoment moment) const {
        return mSpaceActions[moment][verb];
    }
    const TStateGroups& GetSpaceStates(TSpaceMoment moment) const { return mSpaceStates[moment]; }
    const TFlagGroups& GetSpaceFlags(TSpaceMoment moment) const { return mSpaceFlags[moment]; }
    const TTaskGroups& GetShowTasks() const { return mShowTasks; }
    const TTaskGroups& GetShowTasksRemove() const { return mShowTasksRemove; }
    const std::vector<std::string>& GetMusic() const { return mMusic; }
    bool StartsMusicNow() const { return mStartMusicNow; }
    int32_t GetMusicAfterShowCount() const { return mMusicAfterShowCount; }
    bool StopsPrevMusic() const { return mStopPrevMusic; }
    bool IsFrozen() const { return mFreeze; }
    // Set on a pocket while its room shows it (and by the main menu on its room).
    bool IsOpen() const { return mOpen; }
    void SetOpen(bool open) { mOpen = open; }

    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    bool objectsUpdate = true;

protected:
    // One record of the state buffer: false, logged, when its stored length or check
    // value is wrong (the record is then empty).
    bool ReadStateRecord(TBaseBuffer& buffer, TBaseBuffer& record, const std::string& owner);
    // The next record into the object; a record that fails its check or does not fit
    // the object leaves it as it was. Rooms restore their pockets' objects the same way.
    bool RestoreObjectRecord(TObject& object, TBaseBuffer& buffer);
    // Group i of each object list of the moment to the space's own listener operation.
    void HandOnSpaceActions(TSpaceMoment moment, int32_t i);
    // The controller's turn with the show name lists (robjshow, cobjshow, aobjshow).
    void HandShowNamesToController();

    int32_t mShowCount = 0;
    std::string mSpaceName;
    bool mInputBlocked = false;
    std::string mHoverText;
    std::string mRules;
    std::string mDescriptionPath;
    float mPlayedTime = 0.0f;
    TGameSpace* mParentSpace = nullptr;
    bool mStateFlag = false;
    bool mHintUsed = false;
    bool mRoomFlag = true;
    bool mClosing = false;
    bool mResetButtonAvailable = false;
    std::vector<std::string> mSoundNames;
    std::vector<std::string> mMusic;
    std::string mFolder;
    std::vector<std::unique_ptr<TEffector>> mEffectors;
    // The `effector` name of every loaded object, in load order; cloning renames them.
    std::vector<std::string*> mEffectorReferences;
    std::unique_ptr<TEffector> mOwnEffector;
    TRoomController* mController = nullptr;
    std::string mFullName;
    std::string mSpacePath;
    bool mSpacePathKnown = false;
    std::string mSavedText;
    bool mTexturesLoaded = false;
    bool mSavedFlag = false;
    std::string mHelpFontName = "default16";
    TTool* mHeldTool = nullptr;
    TObject* mClickedObject = nullptr;
    std::vector<std::unique_ptr<TObject>> mObjects;
    TRecordedObjects mRecordObjects;
    std::vector<TItemToFind> mItemsToFind;
    int32_t mClipRect[4] = {0, 0, 0, 0};
    int32_t mVirtualWidth = 0;
    int32_t mVirtualHeight = 0;
    TTween mOffsetXTween;
    TTween mOffsetYTween;
    TTween mThirdTween;
    std::string mShowSound;
    std::string mHideSound;
    bool mSecondStateFlag = false;
    std::array<std::unique_ptr<DrawObject>, 3> mTransientEffects;
    bool mCanBeOpened = true;
    bool mCanShowBackHint = true;
    bool mOpen = false;

    // Show and hide lists.
    std::array<std::array<TObjectActionList, kSpaceVerbCount>, kSpaceMomentCount> mSpaceActions;
    std::array<TStateGroups, kSpaceMomentCount> mSpaceStates;
    std::array<TFlagGroups, kSpaceMomentCount> mSpaceFlags;
    TTaskGroups mShowTasks;
    TTaskGroups mTasksR;
    TTaskGroups mShowTasksRemove;
    // aobj, robj, cobj, kept for a host; and their show forms.
    std::array<TNameList, kNamesCount> mSpaceNames;
    std::array<TNameList, kNamesCount> mShowNames;
    bool mFreeze = false;
    bool mFreezeHide = false;
    bool mStartMusicNow = true;
    int32_t mMusicAfterShowCount = 0;
    bool mStopPrevMusic = true;
};
