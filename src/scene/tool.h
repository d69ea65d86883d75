#pragma once
// Tools: inventory items that the player collects (whole, in parts or as subtools),
// carries under the pointer and applies to scene objects, which accept or refuse them by
// their active id. A tool's power runs down over time after use. Room files hold them
// in `tools` elements; every room's tools go into the engine-wide SceneTools list, each
// bound to the room that loaded it.
//
// Image names join the tool's folder ("textures/tools/" + `folder`) as plain text, so a
// room file writes "/inv" after a folder.
//
// State section (opened under "tool" + id):
//   whole flag (byte), current part, collected, maxclicks, two counters (int32 each),
//   then one byte per subtool: its collected flag.
//
// Tool effects are a host hook: a host installs a registry of effect makers by name in
// the engine context; this game installs none, so every lookup finds nothing and the
// effect steps do nothing.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/xml.h"
#include "gfx/static_image.h"
#include "gfx/tween.h"

class TBaseBuffer;
class TObject;
class TiXmlElement;

constexpr int32_t kToolKindPlain = 0;
constexpr int32_t kToolKindGhostCatcher = 3;

// What a tool needs of an effect a host registers.
class TToolEffect {
public:
    virtual ~TToolEffect() = default;
    virtual void Update(float seconds) = 0;
    virtual bool IsFinished() const = 0;
    virtual void Start() = 0;
    virtual void DrawPass1(int32_t x, int32_t y, int32_t a, int32_t b) = 0;
    virtual void DrawPass2(int32_t x, int32_t y, int32_t a, int32_t b) = 0;
};

// Effects by name. Each lookup makes a new effect that the asking tool owns, so no
// effect is ever deleted twice.
class TToolEffectRegistry {
public:
    using TMaker = std::function<std::unique_ptr<TToolEffect>()>;
    void Register(const std::string& name, TMaker maker) { mMakers[name] = std::move(maker); }
    // Null for a name nobody registered.
    std::unique_ptr<TToolEffect> Make(const std::string& name) const;
    void Clear() { mMakers.clear(); }

private:
    std::map<std::string, TMaker> mMakers;
};
// The installed registry's effect of that name; null without a registry or a maker.
std::unique_ptr<TToolEffect> MakeToolEffect(const std::string& name);

struct TToolPart {
    std::string id;
    std::string imagePath;
    StaticImage image;
    std::string param1;
    std::string param2;
    std::string param3;
};

struct TSubtool {
    std::string id;
    bool collected = false;
    StaticImage image1;
    // The one the inventory shows.
    StaticImage image2;
};

class TTool {
public:
    TTool();
    virtual ~TTool();
    TTool(const TTool&) = delete;
    TTool& operator=(const TTool&) = delete;

    virtual int32_t GetKind() const { return kToolKindPlain; }
    // A room's own tool always; else all parts collected, or every subtool.
    virtual bool IsUsable() const;
    virtual void CollectAllParts() { collected = partsToCollect; }
    // Drops the effects; the power falls to 0 at once.
    virtual void Reset();
    virtual void Take();
    virtual void Apply();
    // Applied at a point of the room; the plain tool does not need it.
    virtual void ApplyAt(int32_t, int32_t) { Apply(); }
    // Marks the first subtool with the id collected; counts a part in any case.
    virtual void CollectPart(const std::string& id);
    virtual void UncollectSubtool(const std::string& id);
    virtual void Update(float seconds);
    virtual void DropEffects();
    // The drawing passes of a held tool at the pointer; the plain tool hands them to its
    // effects.
    virtual void DrawPass1(int32_t x, int32_t y, int32_t a, int32_t b);
    virtual void DrawPass2(int32_t x, int32_t y, int32_t a, int32_t b);
    virtual void OnPointer(int32_t, int32_t, int32_t, int32_t) {}
    virtual void LoadState(TBaseBuffer& buffer);
    virtual void LoadFromXml(const TiXmlElement* element);
    virtual void SaveState(TBaseBuffer& buffer) const;
    virtual void HookA(int32_t, int32_t) {}
    virtual void HookB(int32_t, int32_t, int32_t) {}
    virtual void HookC(int32_t, int32_t, int32_t) {}
    virtual void HookD(int32_t, int32_t, int32_t) {}
    virtual int32_t MapValue(int32_t v) const { return v; }
    virtual int32_t ClampY(int32_t y) const { return y > minY ? y : minY; }
    // Once: pointer, inventory, part and subtool images; counts the tool as loaded.
    virtual void LoadTextures();
    virtual void UnloadTextures();
    // The window image.
    virtual void LoadImage();
    virtual void UnloadImage();
    virtual bool CanShow() const { return true; }

    // The current part's id while the tool has parts and is not whole, else the tool's.
    std::string GetActiveId() const;
    // As IsUsable, asked before a part is collected.
    bool WillBeUsable() const;
    StaticImage* GetPointerImage();
    StaticImage* GetInventoryImage(const std::string& subtoolId);
    TPoint GetHotSpot() const;
    TPoint GetHandOffset() const;
    // The power runs from `from` down to 0 (or up from 0 to a negative `from`) over the
    // power time; the effect starts anew.
    void RestartPower(float from);

    const std::string& GetId() const { return id; }
    const TTween& GetPower() const { return mPower; }
    TToolEffect* GetEffect() const { return mEffect.get(); }
    TToolEffect* GetApplyEffect() const { return mApplyEffect.get(); }
    const std::vector<TToolPart>& GetParts() const { return mParts; }
    const std::vector<TSubtool>& GetSubtools() const { return mSubtools; }
    const std::vector<std::string>& GetInventoryPaths() const { return mInventoryPaths; }
    const std::vector<std::string>& GetPointerPaths() const { return mPointerPaths; }
    const std::string& GetWindowImagePath() const { return mWindowImagePath; }
    const StaticImage& GetWindowImage() const { return mWindowImage; }
    bool TexturesLoaded() const { return mTexturesLoaded; }
    const std::vector<std::string>& GetConnectedTools() const { return mConnectedTools; }
    const std::vector<uint8_t>& GetConnectedUsed() const { return mConnectedUsed; }
    const std::vector<std::string>& GetNameList(const std::string& attribute) const;

    // The tool element's own part: only its parameters are used.
    TToolPart ownPart;
    bool whole = false;
    std::string id;
    std::string ownerRoom;
    bool roomBound = false;
    int32_t maxClicks = 1;
    float releaseTime = 0.0f;
    bool hideConnected = true;
    bool alwaysVisibleConnected = false;
    bool scaling = true;
    int32_t pointerIndex = 0;
    int32_t currentPart = 0;
    // The scene object the tool was taken from, set by the room that hands it out (or a
    // host); held, and forgotten when that object goes.
    TObject* sourceObject = nullptr;
    int32_t minY = -10000;
    float powerTime = 0.0f;
    std::string effectName;
    std::string applyEffectName;
    bool special = false;
    int32_t partsToCollect = 1;
    int32_t collected = 0;
    int32_t weight = 0;
    bool loadOnStart = false;
    std::string sound;
    std::string soundTake;
    // 2 after Take, 0 after Apply.
    int32_t useState = 0;
    std::string room;
    int32_t counterA = 0;
    int32_t counterB = 0;
    int32_t subpartsDraw = 0;

protected:
    std::string mWindowImagePath;
    std::vector<std::string> mInventoryPaths;
    std::vector<std::string> mPointerPaths;
    std::vector<StaticImage> mPointerImages;
    std::vector<StaticImage> mInventoryImages;
    std::vector<TPoint> mHotSpots;
    std::vector<TPoint> mHandOffsets;
    StaticImage mWindowImage;
    std::map<std::string, std::vector<std::string>> mNameLists;
    std::vector<TToolPart> mParts;
    TTween mPower;
    std::unique_ptr<TToolEffect> mEffect;
    std::unique_ptr<TToolEffect> mApplyEffect;
    bool mTexturesLoaded = false;
    std::vector<std::string> mConnectedTools;
    std::vector<uint8_t> mConnectedUsed;
    std::vector<TSubtool> mSubtools;
};

// The host's maker of tools by type, asked before the plain ones; null leaves the type
// to CreateTool.
class TToolFactory {
public:
    virtual ~TToolFactory() = default;
    virtual std::unique_ptr<TTool> CreateTool(const std::string& type) = 0;
};

using TToolList = std::vector<std::unique_ptr<TTool>>;

// The folder a tool element's images are named in: "textures/tools/" and its `folder`,
// or empty when it has none.
std::string ToolImageFolder(const TiXmlElement* element);
// A tool of the type: "ghostcatcher" makes the ghost catcher, any other type a plain tool.
std::unique_ptr<TTool> CreateTool(const std::string& type);
TTool* FindToolById(const TToolList& list, const std::string& id);
// Every `tool` of the element's first `tools` child, appended unless the list already
// holds a tool of that id; a room's own tools are bound to it.
void LoadTools(TToolList& list, const TiXmlElement* element, bool roomBound, const std::string& roomName);
// Every tool, or only the tools bound to the room; loading for an unnamed room loads none.
void LoadToolTextures(TToolList& list, bool roomOnly, const std::string& roomName);
void UnloadToolTextures(TToolList& list, bool roomOnly, const std::string& roomName);

// The engine-wide list of every room's tools.
TToolList& SceneTools();
void ClearSceneTools();
