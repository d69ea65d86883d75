#pragma once
// The base of every interactive thing in a scene. A plain TObject is already a complete
// scene object: one image, clicks and held tools counted against limits, action lists
// handed to its listener (its space), hint texts, sounds, an optional frame sheet and a
// bound keyframe effector. About eighty-five classes derive from it; each reads its own
// attributes after the base ones and reports its class by an integer kind instead of
// being cast.
//
// Objects form a tree per space: an object owns its children (in load order, which is
// the draw order and the reverse of the input order), its image and its hint effect.
// Everything else it points to is held: the listener, the owning space, the parent, the
// executers, the bound effector and the hit child.
//
// Positions: the base position (x, y of the room file) is where the object stands; the
// screen position adds the anchoring mode, the rotation-centre pair and the owning
// space's draw offset. Angles are radians everywhere in the scene; only the platform's
// textured draw turns them into degrees.
//
// Where a class plugs in:
//   - Attributes: override LoadFromXml, call TObject::LoadFromXml first, then read the
//     class's own attributes (one table of name, alias, default and field, read by
//     object_attributes.h under the base loader's rules).
//   - Outcomes: call FireEvent(n) at the class's moments (0 is its "done"); the action
//     lists of the room file tied to event n go to the listener. Objects never act on
//     other objects: every hand-over goes through the listener.
//   - Input: OnClick, OnMouseMove, OnMouseDown and OnMouseDrag; a class that keeps the
//     base rules calls TObject's and adds to it. The click executer (exe) sees each click
//     after the hit test, each counted click and each applied tool (see executer.h).
//   - Drawing: Draw runs DrawSelf (clip rectangle, image, hint effect) and the children
//     in list order ("drawchildsfirst" reverses the two). A class with images of its own
//     draws them in its Draw after TObject::Draw, while visible.
//   - State: override SaveState and RestoreState, call TObject's first (it writes the
//     base record and every child's), then append the class's fields (listed in its header):
//     flags as one byte, integers as int32, floats as thousandths, tweens and timers as
//     their own records. RestoreState must read exactly what SaveState wrote; the space
//     puts the object's state back as it was when a record does not end where the
//     object's fields end (RestoreWholeState).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/draw_object.h"
#include "gfx/static_image.h"
#include "scene/objects/object_kind.h"
#include "scene/objects/object_records.h"

class TBaseBuffer;
class TEffector;
class TExecuter;
class TGameSpace;
class TGameSoundPlayer;
class TObjectListener;
class TTool;
class TiXmlElement;
struct TSceneMouseEvent;

// 99999999 in a limit means unlimited.
constexpr int32_t kUnlimitedClicks = 99999999;

// The six transitions an object may lead to, after a click and after a tool.
enum TTransition : int32_t {
    kTransitionRoom = 0,
    kTransitionRoomXo,
    kTransitionPocket,
    kTransitionMinigame,
    kTransitionDialog,
    kTransitionDialog2,
    kTransitionCount
};

// The three moments an object hands over lists at.
enum TMoment : int32_t { kAfterClick = 0, kAfterTool, kAfterEvent, kMomentCount };

// What an action list asks the listener to do with the objects it names. The second show
// and hide lists exist for clicks and tools only.
enum TObjectVerb : int32_t {
    kVerbUnlock = 0,
    kVerbLock,
    kVerbActivate,
    kVerbDeactivate,
    kVerbShow,
    kVerbHide,
    kVerbShow2,
    kVerbHide2,
    kVerbEffector,
    kVerbEffectors,
    kVerbCount
};

// The object-name lists handed over whole: remove, add and change.
enum TNameListKind : int32_t { kNamesR = 0, kNamesA, kNamesC, kNamesCount };

struct TFloatRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

class TObject;

// The objects whose records an owner's record holds, in order: those of its owning list,
// or, once frozen (before one of them is carried elsewhere or another one carried in),
// the ones it had then, wherever they have gone since.
class TRecordedObjects {
public:
    std::vector<TObject*> Of(const std::vector<std::unique_ptr<TObject>>& owned) const;
    // Nothing when frozen already.
    void Freeze(const std::vector<std::unique_ptr<TObject>>& owned);
    // The owning list's objects again; the frozen ones go with their owner.
    void Clear();

private:
    bool mFrozen = false;
    std::vector<TObject*> mFrozenList;
};

class TObject : public DrawObject {
public:
    TObject();
    ~TObject() override;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // DrawObject's operations that a scene object replaces.
    // Nothing when invisible; the image first, then the children (or the reverse with
    // "drawchildsfirst"), each child testing its own visibility.
    void Draw(float alpha) override;
    // Counts the click delay down, runs the hint effect, the bound effector and the frame
    // animation, places the image, then updates the children; never finished.
    bool Update(float seconds) override;
    // Moves the base position; with moveChildren the whole subtree moves by the same step.
    void SetPosition(float x, float y, bool moveChildren) override;
    // Hiding drops the hint effect.
    void SetVisible(bool visible) override;
    float GetX() const override { return GetScreenX(); }
    float GetY() const override { return GetScreenY(); }
    int32_t GetWidth() const override { return static_cast<int32_t>(mWidth); }
    int32_t GetHeight() const override { return static_cast<int32_t>(mHeight); }
    // Visible, both counters back to -1.
    void Reset() override;
    // Places the image, makes the hint effect when one is due, then the children's.
    void Refresh() override;

    virtual TObjectKind GetObjectType() const { return kKindObject; }
    virtual float GetScreenX() const;
    virtual float GetScreenY() const;
    // The owning space's draw offset as the screen position adds it: 0 without an owner
    // or with "skipowneroffset".
    float GetOwnerOffsetX() const;
    float GetOwnerOffsetY() const;

    // A click the space offers: false unless the point hits the object (and its click
    // executer allows it, and no click delay runs). A held tool is applied when the
    // object wants it and it is usable (counted against the tool-click limit), refused
    // otherwise (wrong tool); a plain click is counted against the click limit. Any hit
    // is reported to the listener and answers true, counted or not.
    virtual bool OnClick(TSceneMouseEvent& event);
    // `firstReported` is shared by all objects of one pass of the space, topmost first:
    // only the first object hit is hovered. Enter and leave (listener, sound) come once
    // each time the pointer crosses the object's edge.
    virtual bool OnMouseMove(TSceneMouseEvent& event, bool& firstReported);
    // Answers the hit; the listener hears of every press.
    virtual bool OnMouseDown(TSceneMouseEvent& event);
    // Drags handed down by the space; a plain object takes none.
    virtual bool OnMouseDrag(TSceneMouseEvent& event);

    // A new image from the image name (and frame sheet); sizes of 0 take the image's;
    // then the children's; then the image of this object and of each direct child is placed.
    virtual void LoadTextures();
    virtual void UnloadTextures();
    virtual void AfterTexturesHook() {}
    virtual void NoticeA(int32_t value);
    virtual void RestoreState(TBaseBuffer& buffer);
    // Reads the base attributes of the element (see object_loader.cpp); the texture folder
    // is the space's. Classes read their own attributes after this.
    virtual void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder);
    // Called by the space once the element's nested objects are loaded.
    virtual void AfterLoad() {}
    virtual void NoticeB(int32_t value);
    virtual void SaveState(TBaseBuffer& buffer);
    virtual void OnEnterRoom();
    virtual void OnHide();
    // Active, and the "sounda" sounds start (stop on Deactivate).
    virtual void Activate(int32_t n, int32_t x, int32_t y);
    // The activation of room entry and restored state; a class whose own start differs
    // from an action list's activation replaces it (and says `using TObject::Activate`).
    virtual void Activate() { Activate(0, 0, 0); }
    virtual void Deactivate(int32_t n, int32_t x, int32_t y);
    void Deactivate() { Deactivate(0, 0, 0); }
    virtual bool IsActive() const { return mActive; }
    virtual void OnCountedClick(int32_t, int32_t, int32_t) {}
    virtual void Unlock() { mLocked = false; }
    // Drops the hint effect.
    virtual void Lock();
    virtual bool IsLocked() const { return mLocked; }
    virtual void OnMouseEnter(int32_t x, int32_t y);
    virtual void OnMouseLeave(int32_t x, int32_t y);
    virtual void BroadcastA(int32_t value);
    virtual void BroadcastB(int32_t value);
    // Group n (the tool-click or click counter) of each after-tool or after-click list to
    // the listener: lock, unlock, show, hide, second show, second hide, activate,
    // deactivate, tasks, removed tasks, effectors, effector; then the name lists.
    virtual void RunAfterToolActions(int32_t x, int32_t y);
    virtual void RunAfterClickActions(int32_t x, int32_t y);
    // A class's outcome n: group n of each after-event list to the listener, then the
    // event's flags and states. Counters are not touched; n < 0 hands over nothing.
    virtual void FireEvent(int32_t n);
    virtual void Restart() {}

    // Hit testing. The own test: visible (or bounds only), alpha above 0; a turned object
    // asks its image; otherwise the scaled rectangle at the screen position, then (unless
    // bounds only or a threshold of 0) the image's alpha at the point against the threshold.
    virtual bool HitTestSelf(int32_t x, int32_t y);
    // The first child, in list order, that holds the point (its own FindChildAt first).
    virtual TObject* FindChildAt(int32_t x, int32_t y, bool forClick);
    // An invisible object (unless bounds only) hides itself and its children, a locked one
    // refuses when for a click; then the own test, then the children from the last.
    virtual bool HitTest(int32_t x, int32_t y, bool forClick);
    virtual bool LastHitResult(int32_t x, int32_t y, bool forClick);
    // The clip rectangle, the image (unless a dummy) and the hint effect.
    virtual void DrawSelf(float alpha);
    virtual void DrawExtra() {}
    virtual void DrawDebugOutline() {}

    // Tools.
    virtual bool AcceptsTools() const;
    virtual bool WantsTool(const TTool* tool) const;
    virtual TObject* FindChildWantingTool(const TTool* tool);
    virtual bool OpensPocketWithTool(const TTool* tool) const;
    virtual bool OpensMinigameWithTool(const TTool* tool) const;
    // This object when the id is in its tool list, else the first direct child under
    // which some object takes it.
    virtual TObject* FindObjectTakingTool(const std::string& toolId);
    // This object when it can be hinted, then each child's.
    virtual void CollectHintables(std::vector<TObject*>& list);
    // Visible, unlocked and leading somewhere a player can go now (a tool to hand out, a
    // pocket, a mini-game or room that opens, a tool it needs that is usable), or forced
    // by "hint_mod".
    virtual bool CanBeHinted() const;
    // The object, its image and its whole subtree move by the step once.
    virtual void MoveBy(float dx, float dy);
    // Deletes the hint effect, the image and every child.
    virtual void ReleaseAll();
    // Integer centre of the own rectangle (the base position in mode 1).
    virtual int32_t GetCenterX() const;
    virtual int32_t GetCenterY() const;
    virtual bool HasUsedToolEntry(const std::string& toolName) const;
    virtual bool AllToolsUsed() const;
    virtual bool MarkToolUsed(int32_t index, std::vector<TObjectToolEntry>& entries);
    virtual bool IsHintDue() const;
    virtual bool HintsEnabled() const;
    virtual void CreateHintEffect();
    // The effector name is set or the object is moveable.
    virtual bool SavesPosition() const;
    virtual std::string GetWrongToolText(const TTool* tool);
    virtual void AddChild(TObject* child);
    virtual bool RemoveChild(TObject* child);
    // Ignored outside 0..1.
    virtual void SetAlpha(float alpha);
    virtual void SetCentred();
    // Sets the rotation-centre pair (tcx, tcy).
    virtual void SetOffset(int32_t x, int32_t y);
    virtual void StartEffector();
    virtual void StopEffector();
    virtual void OnEffectorFinished(int32_t) {}
    virtual TFloatRect GetRect() const;
    virtual bool IsDecoration() const;
    virtual bool IsSolved() const { return solved; }
    // A counted tool: its power and Apply, "soundtool", Activate, the after-tool lists,
    // the executer, the listener, the after-tool flags and states.
    virtual void AfterTool(TSceneMouseEvent& event);
    // A counted click: the freeze clamp, OnCountedClick, the after-click lists, the
    // executer, the listener, "hideonclick", "sound", the after-click flags and states.
    virtual void AfterClick(TSceneMouseEvent& event);
    // The hint executer's text; empty without one.
    virtual void GetHintText(std::string& text, const TSceneMouseEvent& event);
    // Deletes the hint effects of the object and of every descendant.
    virtual void DropHintEffects();
    // The deepest child through which the last HitTest succeeded, else this object.
    virtual TObject* GetHitChild();

    // Tree.
    bool ContainsObject(const TObject* object) const;
    TObject* FindParentOf(const TObject* object);
    // The first descendant, depth first, whose id is the text; the object itself is not
    // compared.
    TObject* FindChildById(const std::string& id);
    void SetListener(TObjectListener* listener);
    // The outermost space of the owner chain, null without an owner.
    TGameSpace* GetRootOwner() const;
    // The id preceded by the names of the owner spaces, outermost first: hall.desk.lamp.
    std::string GetFullName() const;
    // Binds the effector when its name is this object's effector name, else offers it to
    // the children.
    void BindEffector(TEffector* effector);
    // The ids of the tools this object and its descendants need ("tool"), skipping
    // locked objects when asked.
    void CollectToolEntries(TNameList& ids, bool skipLocked) const;
    // The room's pocket named by "pocket", null without one.
    TGameSpace* GetPocket() const;
    // The space the host's registry holds under "minigame" (as a room for the second),
    // null without a registry.
    TGameSpace* GetMiniGame() const;
    TGameSpace* GetMinigameRoom() const;
    // "room" names a room of the registry that can be opened and, unless `any`, is not
    // the current space.
    bool RoomCanBeOpened(bool any) const;

    // State. Restores the record, and puts the object's state back as it was when the
    // record ends before the object's fields do or holds more than they take; answers
    // whether the record fitted.
    bool RestoreWholeState(TBaseBuffer& record);

    // Counters.
    // Steps the counter when it is below limit - 1 and answers true; else answers false.
    static bool AdvanceCounter(int32_t& counter, int32_t limit);
    // The relevant counter (tool clicks for an object that needs a tool) has reached its
    // last allowed value.
    bool IsLastAllowedClick() const;
    void ExhaustClicks();
    // The space's click rule offers clicks only while the relevant counter is below
    // limit - 1.
    bool HasClicksLeft() const;

    // Fields the space and the classes read and write.
    TObjectListener* GetListener() const { return mListener; }
    TGameSpace* GetOwner() const { return mOwner; }
    void SetOwner(TGameSpace* owner) { mOwner = owner; }
    TObject* GetParent() const { return mParent; }
    void SetParent(TObject* parent) { mParent = parent; }
    const std::string& GetTypeKey() const { return mTypeKey; }
    void SetTypeKey(const std::string& key) { mTypeKey = key; }
    // The key announced to the state buffer: the one the space set, else the full name.
    const std::string& GetStateKey();
    void SetStateKey(const std::string& key) { mStateKey = key; }
    const std::string& GetEffectorName() const { return mEffectorName; }
    std::string& EffectorNameRef() { return mEffectorName; }
    TEffector* GetBoundEffector() const { return mBoundEffector; }
    // The effector no longer runs with the object (the space still owns it).
    void ClearBoundEffector() { mBoundEffector = nullptr; }
    const std::vector<std::unique_ptr<TObject>>& GetChildren() const { return mChildren; }
    // The children whose records follow the object's own, in order: its children, or, once
    // they are frozen, the children it had then, wherever they have gone. An object
    // carried from one parent into another (a weight put into a scale's pan) freezes both,
    // so every record keeps the shape the room file gave it.
    std::vector<TObject*> RecordChildren() const { return mRecordChildren.Of(mChildren); }
    // Nothing when the record's children are frozen already.
    void FreezeRecordChildren() { mRecordChildren.Freeze(mChildren); }
    StaticImage* GetImage() const { return mImage.get(); }
    DrawObject* GetHintEffect() const { return mHintEffect.get(); }
    const std::string& GetImageName() const { return mImageName; }
    void SetImageName(const std::string& name) { mImageName = name; }
    const std::string& GetCursorName() const { return mCursorName; }
    void SetCursorName(const std::string& name) { mCursorName = name; }
    // The hint texts of all three lists and the wrong-tool hints become copies of the
    // other object's (a group hands its own to its children).
    void CopyHintsFrom(const TObject& other) {
        mHints = other.mHints;
        mLockedHints = other.mLockedHints;
        mToolHints = other.mToolHints;
        mWrongToolHints = other.mWrongToolHints;
    }
    const std::string& GetTransition(TTransition t) const { return mTransitions[t]; }
    const std::string& GetToolTransition(TTransition t) const { return mToolTransitions[t]; }
    const TObjectActionList& GetActions(TObjectVerb verb, TMoment moment) const { return mActions[verb][moment]; }
    // A room completes the paths of its objects' lists after loading.
    TObjectActionList& ActionsRef(TObjectVerb verb, TMoment moment) { return mActions[verb][moment]; }
    const TTaskGroups& GetTasks(TMoment moment) const { return mTasks[moment]; }
    const TTaskGroups& GetRemoveTasks(TMoment moment) const { return mRemoveTasks[moment]; }
    const TNameList& GetNames(TNameListKind kind, TMoment moment) const { return mNames[kind][moment]; }
    const TFlagGroups& GetFlags(TMoment moment) const { return mFlags[moment]; }
    const TStateGroups& GetStates(TMoment moment) const { return mStates[moment]; }
    const TNameList& GetToolList() const { return mToolList; }
    const TNameList& GetPocketTools() const { return mPocketTools; }
    TNameList& PocketToolsRef() { return mPocketTools; }
    const TNameList& GetMinigameTools() const { return mMinigameTools; }
    std::vector<TObjectToolEntry>& ToolEntries() { return mToolEntries; }
    const std::vector<TObjectToolEntry>& GetToolEntries() const { return mToolEntries; }
    std::vector<TObjectToolEntry>& EventToolEntries() { return mEventToolEntries; }
    const std::vector<TObjectToolEntry>& GetEventToolEntries() const { return mEventToolEntries; }
    const TNameList& GetHints() const { return mHints; }
    const TNameList& GetLockedHints() const { return mLockedHints; }
    const TNameList& GetToolHints() const { return mToolHints; }
    const std::vector<TWrongToolHint>& GetWrongToolHints() const { return mWrongToolHints; }
    TNameList& ExtraTexts() { return mExtraTexts; }
    const std::string& GetSound() const { return mSound; }
    const std::string& GetToolSound() const { return mToolSound; }
    const std::string& GetNeedToolSound() const { return mNeedToolSound; }
    const std::string& GetMouseEnterSound() const { return mMouseEnterSound; }
    const std::string& GetMouseLeaveSound() const { return mMouseLeaveSound; }
    const TNameList& GetActiveSounds() const { return mActiveSounds; }
    const std::string& GetParam1() const { return mParam1; }
    const std::string& GetParam2() const { return mParam2; }
    TExecuter* GetClickExecuter() const { return mClickExecuter; }
    TExecuter* GetHintExecuter() const { return mHintExecuter; }
    const std::string& GetClickExecuterName() const { return mClickExecuterName; }
    const std::string& GetHintExecuterName() const { return mHintExecuterName; }
    const std::vector<TIntRect>& GetFrames() const { return mFrames; }
    int32_t GetCurrentFrame() const { return mCurrentFrame; }
    int32_t GetFrameMode() const { return mFrameMode; }
    float GetFrameDelay() const { return mFrameDelay; }
    const int32_t* GetClipRect() const { return mClipRect; }

    int32_t clickCounter = -1;
    int32_t toolClickCounter = -1;
    int32_t freezeClickLimit = kUnlimitedClicks;
    int32_t freezeToolClickLimit = 1;
    int32_t clickLimit = kUnlimitedClicks;
    int32_t toolClickLimit = kUnlimitedClicks;
    int32_t drawType = 0;
    int32_t hitThreshold = 25;
    int32_t startScreenX = 0;
    int32_t startScreenY = 0;
    int32_t tcx = 0;
    int32_t tcy = 0;
    bool moveable = false;
    bool hideAfterTakeTool = true;
    bool clickable = true;
    bool dummy = false;
    bool solved = false;
    bool boundsOnly = false;
    bool keepColorCopy = false;
    bool canBeWrongClick = true;
    bool toolApplied = false;
    int32_t holdToolAfterUse = 0;
    bool showAfterTempTool = true;
    int32_t blendMode = 1;
    bool ignoreSubObjects = false;
    bool hovered = false;
    bool lastOwnHit = false;
    // The pointer was inside the object at the last move.
    bool pointerInside = false;
    bool hideOnClick = false;
    float toolPower = -1.0f;
    bool wrongTool = false;
    float clickDelay = 0.0f;
    float clickDelayTimer = 0.0f;
    float sparkleTimer = 0.0f;
    int32_t sparkleOffsetX = 0;
    int32_t sparkleOffsetY = 0;
    float frameTimer = 0.0f;
    bool parentHint = true;
    int32_t hintMode = 0;
    int32_t hintPointX = 0;
    int32_t hintPointY = 0;
    bool skipOwnerOffset = false;
    bool canRunXoEffect = false;
    bool drawChildrenFirst = false;
    int32_t drawLayer = 0;
    bool allowClickWithTool = false;
    uint16_t hintRotation = 0;
    uint16_t spareCounter = 0;

protected:
    // The image follows the object's fields: rotation centre, blend, scale, alpha, angle,
    // screen position and the current frame.
    void PlaceImage();
    // The own rectangle as the hint field covers it.
    void HintRect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
    void SetHintMode(const std::string& text);
    // Group n of the flag groups to the listener, each flag whose name is not blocked.
    void ApplyFlags(int32_t n, const TFlagGroups& groups);
    // Group n of the state groups into the scene profile, when one is installed.
    void ApplyStates(int32_t n, const TStateGroups& groups);
    // The after-click or after-tool hand-over of group n (name lists with n < length +
    // `namesSlack`).
    void RunMomentActions(TMoment moment, int32_t n, int32_t namesSlack);
    // Plays a non-empty sound through the root space's sound player.
    void PlayRootSound(const std::string& name) const;
    // The sparkle that points at a hintable object now and then (scene profile only).
    void UpdateSparkle(float seconds);
    // Makes the image's frame the current frame's rectangle.
    void ApplyFrame();

    TObjectListener* mListener = nullptr;
    std::string mCursorName;
    std::string mTypeKey;
    std::string mStateKey;
    bool mLocked = false;
    bool mActive = false;
    TNameList mToolList;
    TGameSpace* mOwner = nullptr;
    TObject* mHitChild = nullptr;
    std::array<std::array<TObjectActionList, kMomentCount>, kVerbCount> mActions;
    std::string mImageName;
    TNameList mHints;
    TNameList mLockedHints;
    TNameList mToolHints;
    std::vector<TWrongToolHint> mWrongToolHints;
    std::vector<TObjectToolEntry> mToolEntries;
    std::vector<TObjectToolEntry> mEventToolEntries;
    std::vector<std::unique_ptr<TObject>> mChildren;
    TRecordedObjects mRecordChildren;
    std::array<std::string, kTransitionCount> mTransitions;
    std::array<std::string, kTransitionCount> mToolTransitions;
    std::array<TTaskGroups, kMomentCount> mTasks;
    std::array<TTaskGroups, kMomentCount> mRemoveTasks;
    std::array<std::array<TNameList, kMomentCount>, kNamesCount> mNames;
    TNameList mPocketTools;
    TNameList mMinigameTools;
    std::array<TFlagGroups, kMomentCount> mFlags;
    std::array<TStateGroups, kMomentCount> mStates;
    TNameList mExtraTexts;
    std::unique_ptr<StaticImage> mImage;
    std::unique_ptr<DrawObject> mHintEffect;
    TExecuter* mClickExecuter = nullptr;
    TExecuter* mHintExecuter = nullptr;
    std::string mClickExecuterName;
    std::string mHintExecuterName;
    std::string mParam1;
    std::string mParam2;
    std::string mSound;
    std::string mToolSound = "drop_tool";
    std::string mNeedToolSound = "need_tool";
    std::string mMouseEnterSound;
    std::string mMouseLeaveSound;
    TNameList mActiveSounds;
    std::string mEffectorName;
    TEffector* mBoundEffector = nullptr;
    std::vector<TIntRect> mFrames;
    float mFrameDelay = 0.0f;
    int32_t mCurrentFrame = 0;
    int32_t mFrameMode = 0;
    TObject* mParent = nullptr;
    int32_t mClipRect[4] = {0, 0, 0, 0};

private:
    friend struct TObjectLoader;
};
