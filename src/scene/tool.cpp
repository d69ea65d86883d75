/*
 * Builds tools from XML, tracks what has been collected of them, and picks the image, hot spot and
 * id that a tool shows at the moment. LoadTools creates each tool, lets it read its element and
 * adds it to a list if its id is new there. Reading mostly records image paths; LoadTextures later
 * fills the image lists, which run parallel to the path lists. The collected count and the subtool
 * flags decide both whether a tool is usable and which inventory image it has. SaveState and
 * LoadState carry that progress and rely on the element having been read first.
 */
#include "scene/tool.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "audio/shared_ops.h"
#include "data/buffer.h"
#include "data/string_utils.h"
#include "scene/engine_context.h"
#include "scene/ghost_catcher_tool.h"
#include "scene/scene_paths.h"

namespace {
// The tool element's plain attributes, read with their defaults.
struct TToolText {
    const char* name;
    // The member that receives the value, which lets LoadFromXml fill all plain attributes in
    // simple loops.
    std::string TTool::*field;
};
struct TToolInt {
    const char* name;
    int32_t def;
    int32_t TTool::*field;
};
struct TToolBool {
    const char* name;
    bool def;
    bool TTool::*field;
};
struct TToolFloat {
    const char* name;
    float def;
    float TTool::*field;
};

const TToolText kToolTexts[] = {
    {"id", &TTool::id},           {"effect", &TTool::effectName}, {"effectapply", &TTool::applyEffectName},
    {"sound", &TTool::sound},     {"soundtake", &TTool::soundTake}, {"room", &TTool::room},
};
const TToolInt kToolInts[] = {
    {"maxclicks", 1, &TTool::maxClicks},   {"parts", 1, &TTool::partsToCollect},
    {"weight", 0, &TTool::weight},         {"miny", -10000, &TTool::minY},
    {"subpurtsdraw", 0, &TTool::subpartsDraw},
};
const TToolBool kToolBools[] = {
    {"alwaysvisibleconnected", false, &TTool::alwaysVisibleConnected},
    {"hideconnected", true, &TTool::hideConnected},
    {"scaling", true, &TTool::scaling},
    {"special", false, &TTool::special},
    {"loadonstart", false, &TTool::loadOnStart},
};
const TToolFloat kToolFloats[] = {
    {"powertime", 0.0f, &TTool::powerTime},
    {"releasetime", 0.0f, &TTool::releaseTime},
};
const char* const kNameListAttributes[] = {"rtaa", "rtar", "roaa", "roar", "aoaa", "aoar"};

// The text split at "," with every piece trimmed, empty pieces kept.
std::vector<std::string> SplitKeepingEmpty(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(',', start);
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t first = piece.find_first_not_of(' ');
        const size_t last = piece.find_last_not_of(' ');
        pieces.push_back(first == std::string::npos ? std::string() : piece.substr(first, last - first + 1));
        // The end is tested after the piece is stored, so "a," gives "a" and an empty piece, and
        // an empty text gives one empty piece.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return pieces;
}

std::string Image(const std::string& name) { return SafeAssetName(name, "tool image"); }

// Null for an index outside the list, so callers can pass collected - 1 even when nothing is
// collected and the index is -1.
template <typename T>
T* At(std::vector<T>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}
}  // namespace

std::unique_ptr<TToolEffect> TToolEffectRegistry::Make(const std::string& name) const {
    auto it = mMakers.find(name);
    // A name registered with an empty maker counts as unknown, because calling an empty
    // std::function throws.
    return it == mMakers.end() || !it->second ? nullptr : it->second();
}

std::unique_ptr<TToolEffect> MakeToolEffect(const std::string& name) {
    const TToolEffectRegistry* registry = GetEngineContext().toolEffectRegistry;
    // An empty name is not looked up, so RestartPower can pass effectName without testing it.
    return registry != nullptr && !name.empty() ? registry->Make(name) : nullptr;
}

TTool::TTool() { mPower.SetValue(1.0f); }

TTool::~TTool() = default;

bool TTool::IsUsable() const {
    if (roomBound) return true;
    // With subtools the count plays no part: each subtool's own flag must be set.
    if (mSubtools.empty()) return collected >= partsToCollect;
    return std::all_of(mSubtools.begin(), mSubtools.end(), [](const TSubtool& s) { return s.collected; });
}

bool TTool::WillBeUsable() const {
    if (roomBound) return true;
    // With 3 parts to collect and 2 collected, 2 + 1 >= 3 holds. The sum is taken in 64 bits
    // because adding 1 to the largest int32 would overflow.
    if (mSubtools.empty()) return int64_t{collected} + 1 >= partsToCollect;
    return std::all_of(mSubtools.begin(), mSubtools.end(), [](const TSubtool& s) { return s.collected; });
}

void TTool::Reset() {
    DropEffects();
    mPower.SetValue(0.0f);
}

void TTool::Take() {
    PlaySoundIfNamed(soundTake);
    // The old effect goes before the name is looked at, so a tool without an effect name, or with
    // one that has no maker, is left with none.
    mEffect.reset();
    useState = 2;
    if (!effectName.empty()) {
        mEffect = MakeToolEffect(effectName);
        if (mEffect) mEffect->Start();
    }
}

// The apply effect has its own slot, so an effect started by Take goes on running beside it.
void TTool::Apply() {
    mApplyEffect.reset();
    if (!applyEffectName.empty()) {
        mApplyEffect = MakeToolEffect(applyEffectName);
        if (mApplyEffect) mApplyEffect->Start();
    }
    PlaySoundIfNamed(sound);
    useState = 0;
}

void TTool::CollectPart(const std::string& subtoolId) {
    if (!subtoolId.empty()) {
        auto it = std::find_if(mSubtools.begin(), mSubtools.end(), [&](const TSubtool& s) { return s.id == subtoolId; });
        if (it != mSubtools.end()) it->collected = true;
    }
    // The count stops at the largest int32 instead of overflowing.
    if (collected < std::numeric_limits<int32_t>::max()) ++collected;
}

void TTool::UncollectSubtool(const std::string& subtoolId) {
    if (subtoolId.empty()) return;
    auto it = std::find_if(mSubtools.begin(), mSubtools.end(), [&](const TSubtool& s) { return s.id == subtoolId; });
    // Only the flag is cleared and the count stays. For a tool with subtools IsUsable reads the
    // flags, so it stops being usable unless it is bound to a room.
    if (it != mSubtools.end()) it->collected = false;
}

void TTool::Update(float seconds) {
    // A power time of 0 means that the power never runs. When the tween's Update returns true, the
    // held effect is dropped before the loop below could advance it; the apply effect does not
    // depend on the power.
    if (powerTime != 0.0f && mPower.Update(seconds)) mEffect.reset();
    // The loop goes over the addresses of the two slots, so a finished effect is reset in the
    // member itself.
    for (std::unique_ptr<TToolEffect>* effect : {&mEffect, &mApplyEffect}) {
        if (!*effect) continue;
        (*effect)->Update(seconds);
        if ((*effect)->IsFinished()) effect->reset();
    }
}

void TTool::DropEffects() {
    mEffect.reset();
    mApplyEffect.reset();
}

void TTool::DrawPass1(int32_t x, int32_t y, int32_t a, int32_t b) {
    if (mEffect) mEffect->DrawPass1(x, y, a, b);
    if (mApplyEffect) mApplyEffect->DrawPass1(x, y, a, b);
}

void TTool::DrawPass2(int32_t x, int32_t y, int32_t a, int32_t b) {
    if (mEffect) mEffect->DrawPass2(x, y, a, b);
    if (mApplyEffect) mApplyEffect->DrawPass2(x, y, a, b);
}

// With a power time of 5, a `from` of 1 runs from 1 to 0 in 5 seconds, and a `from` of -1 runs
// from 0 to -1. A negative power time counts by its size.
void TTool::RestartPower(float from) {
    if (from > 0.0f) {
        mPower.Start(from, 0.0f, std::fabs(powerTime), true);
    } else {
        mPower.Start(0.0f, from, std::fabs(powerTime), true);
    }
    mEffect = MakeToolEffect(effectName);
    if (mEffect) mEffect->Start();
}

std::string TTool::GetActiveId() const {
    // currentPart can come straight from a saved record, so it is checked against the list; an
    // index outside it gives the tool's own id.
    if (!mParts.empty() && !whole && currentPart >= 0 && static_cast<size_t>(currentPart) < mParts.size()) {
        return mParts[static_cast<size_t>(currentPart)].id;
    }
    return id;
}

StaticImage* TTool::GetPointerImage() {
    if (!mPointerPaths.empty() && !whole) {
        // A pointer index without an image falls through to the inventory image.
        if (StaticImage* image = At(mPointerImages, pointerIndex)) return image;
    }
    return GetInventoryImage("");
}

// The result points into the tool's own lists, so it does not outlive the next LoadFromXml, which
// rebuilds them.
StaticImage* TTool::GetInventoryImage(const std::string& subtoolId) {
    if (!subtoolId.empty() || !mSubtools.empty()) {
        if (subpartsDraw != 0) {
            // The count picks the subtool here, not the id: with 2 collected it is the second one,
            // and with none collected the result is null.
            TSubtool* s = At(mSubtools, collected - 1);
            return s != nullptr ? &s->image2 : nullptr;
        }
        auto it = std::find_if(mSubtools.begin(), mSubtools.end(), [&](const TSubtool& s) { return s.id == subtoolId; });
        if (it != mSubtools.end()) return &it->image2;
    }
    // With 2 collected this is the second image. A count of 0, or one past the last image, falls
    // back to the first, and a tool without images gives null.
    if (StaticImage* image = At(mInventoryImages, collected - 1)) return image;
    return At(mInventoryImages, 0);
}

namespace {
TPoint PickPoint(const std::vector<TPoint>& points, bool byPointer, int32_t index, size_t pointerCount) {
    if (points.empty()) return TPoint{};
    if (byPointer) {
        if (index >= 0 && static_cast<size_t>(index) < points.size()) return points[static_cast<size_t>(index)];
        // An index outside the points takes the last point that still has a pointer image: with 3
        // points, 2 images and index 5, last is 2 and points[1] is returned.
        const size_t last = std::min(pointerCount, points.size());
        if (last > 0) return points[last - 1];
    }
    return points[0];
}
}  // namespace

TPoint TTool::GetHotSpot() const {
    // The same test as in GetPointerImage, so the point is picked by pointer index only while the
    // pointer image is.
    return PickPoint(mHotSpots, !mPointerPaths.empty() && !whole, pointerIndex, mPointerImages.size());
}

TPoint TTool::GetHandOffset() const {
    return PickPoint(mHandOffsets, !mPointerPaths.empty() && !whole, pointerIndex, mPointerImages.size());
}

const std::vector<std::string>& TTool::GetNameList(const std::string& attribute) const {
    // The result is a reference, so the empty list has to outlive the call.
    static const std::vector<std::string> kNone;
    auto it = mNameLists.find(attribute);
    return it == mNameLists.end() ? kNone : it->second;
}

// Replaces everything it reads, writing the default where an attribute is absent. Progress such as
// collected, whole and currentPart is not touched. It belongs before LoadTextures, because it puts
// fresh images in the lists but leaves mTexturesLoaded as it was.
void TTool::LoadFromXml(const TiXmlElement* e) {
    for (const TToolText& a : kToolTexts) this->*a.field = XmlAttrString(e, a.name, "");
    for (const TToolInt& a : kToolInts) this->*a.field = XmlAttrInt(e, a.name, a.def);
    for (const TToolBool& a : kToolBools) this->*a.field = XmlAttrBool(e, a.name, a.def);
    for (const TToolFloat& a : kToolFloats) this->*a.field = XmlAttrFloat(e, a.name, a.def);
    mPower.SetValue(XmlAttrFloat(e, "power", 1.0f));
    ownPart.param1 = XmlAttrString(e, "param1", "");
    ownPart.param2 = XmlAttrString(e, "param2", "");
    ownPart.param3 = XmlAttrString(e, "param3", "");
    for (const char* name : kNameListAttributes) {
        std::vector<std::string>& list = mNameLists[name];
        list.clear();
        XmlAttrSplit(e, name, ',', list);
    }

    // Every joined name is checked whole: its parts may begin with "/".
    const std::string folder = ToolImageFolder(e);
    const std::string window = XmlAttrString(e, "img", "");
    // With folder "lamp", an `img` of "/big" gives "textures/tools/lamp/big" and no `img` gives
    // "textures/tools/lamp/wnd". With neither, the name is empty.
    mWindowImagePath = Image(!window.empty() ? folder + window : folder.empty() ? std::string() : folder + "/wnd");

    mInventoryPaths.clear();
    // Empty entries keep their place because the position matters: GetInventoryImage indexes this
    // list by the collected count. An absent attribute still yields one entry, the folder's "/inv"
    // image if there is a folder.
    for (const std::string& entry : SplitKeepingEmpty(XmlAttrString(e, "imginv", ""))) {
        if (!entry.empty()) {
            mInventoryPaths.push_back(Image(folder + entry));
        } else {
            mInventoryPaths.push_back(folder.empty() ? std::string() : Image(folder + "/inv"));
        }
    }
    mPointerPaths.clear();
    std::vector<std::string> pointers;
    XmlAttrSplit(e, "imgfly", ',', pointers);
    for (const std::string& entry : pointers) {
        const std::string path = Image((folder.empty() ? std::string("textures/") : folder) + entry);
        if (!path.empty()) mPointerPaths.push_back(path);
    }
    // Entry 0 is the tool's own point; each part below adds one more to both lists, so part 0 has
    // entry 1.
    mHotSpots.assign(1, TPoint{XmlAttrInt(e, "hx", 0), XmlAttrInt(e, "hy", 0)});
    mHandOffsets.assign(1, TPoint{XmlAttrInt(e, "handx", 0), XmlAttrInt(e, "handy", 0)});

    mParts.clear();
    std::vector<const TiXmlElement*> parts;
    XmlChildElements(e, "tool", parts);
    for (const TiXmlElement* p : parts) {
        TToolPart part;
        part.id = XmlAttrString(p, "id", "");
        part.param1 = XmlAttrString(p, "param1", "");
        part.param2 = XmlAttrString(p, "param2", "");
        part.param3 = XmlAttrString(p, "param3", "");
        const std::string image = XmlAttrString(p, "img", "");
        // A part's images are named from "textures/" directly, not from the tool's folder.
        if (!image.empty()) part.imagePath = Image("textures/" + image);
        const std::string inventory = XmlAttrString(p, "imginv", "");
        if (!inventory.empty()) mInventoryPaths.push_back(Image("textures/" + inventory));
        const std::string pointer = XmlAttrString(p, "imgfly", "");
        if (!pointer.empty()) mPointerPaths.push_back(Image("textures/" + pointer));
        mHotSpots.push_back(TPoint{XmlAttrInt(p, "hx", 0), XmlAttrInt(p, "hy", 0)});
        mHandOffsets.push_back(TPoint{XmlAttrInt(p, "handx", 0), XmlAttrInt(p, "handy", 0)});
        mParts.push_back(std::move(part));
    }
    // LoadTextures walks paths and images with one index, so both lists must have the same length.
    mPointerImages.assign(mPointerPaths.size(), StaticImage());
    mInventoryImages.assign(mInventoryPaths.size(), StaticImage());

    mConnectedTools.clear();
    // The attribute `tool` lists connected tools, while the child elements of the same name, read
    // above, are the parts.
    XmlAttrSplit(e, "tool", ',', mConnectedTools);
    mConnectedUsed.assign(mConnectedTools.size(), 0);

    mSubtools.clear();
    std::vector<std::string> entries;
    XmlAttrSplit(e, "subtools", ';', entries);
    const std::string subtoolFolder = folder.empty() ? std::string("textures/") : folder;
    for (const std::string& entry : entries) {
        std::vector<std::string> fields;
        // An entry is an id and two image names, as in "a,/a1,/a2;b,/b1,/b2". One that does not
        // split into three fields is skipped and makes no subtool.
        if (SplitString(entry, ',', fields) != 3) continue;
        TSubtool subtool;
        subtool.id = fields[0];
        // TSubtool has no path field, so the image is given its name here, and LoadTextures gets
        // it back through GetTextureName.
        subtool.image1.Load(Image(subtoolFolder + fields[1]));
        subtool.image2.Load(Image(subtoolFolder + fields[2]));
        mSubtools.push_back(std::move(subtool));
    }
}

void TTool::LoadTextures() {
    // The flag makes a repeated call harmless to loadedTools: a tool adds 1 when it loads and
    // takes 1 off when it unloads.
    if (mTexturesLoaded) return;
    for (size_t i = 0; i < mPointerPaths.size(); ++i) mPointerImages[i].Load(mPointerPaths[i]);
    for (size_t i = 0; i < mInventoryPaths.size(); ++i) mInventoryImages[i].Load(mInventoryPaths[i]);
    for (TToolPart& part : mParts) part.image.Load(part.imagePath);
    for (TSubtool& subtool : mSubtools) {
        subtool.image1.Load(subtool.image1.GetTextureName());
        subtool.image2.Load(subtool.image2.GetTextureName());
    }
    mTexturesLoaded = true;
    ++GetEngineContext().loadedTools;
}

void TTool::UnloadTextures() {
    if (!mTexturesLoaded) return;
    // The paths are kept, so LoadTextures can fill the same images again.
    for (StaticImage& image : mPointerImages) image.ReleaseTexture();
    for (StaticImage& image : mInventoryImages) image.ReleaseTexture();
    for (TToolPart& part : mParts) part.image.ReleaseTexture();
    for (TSubtool& subtool : mSubtools) {
        subtool.image1.ReleaseTexture();
        subtool.image2.ReleaseTexture();
    }
    mTexturesLoaded = false;
    --GetEngineContext().loadedTools;
}

void TTool::LoadImage() {
    // The window image is apart from mTexturesLoaded and the loadedTools count, so it can come and
    // go on its own.
    if (!mWindowImagePath.empty()) mWindowImage.Load(mWindowImagePath);
}

void TTool::UnloadImage() {
    if (!mWindowImagePath.empty()) mWindowImage.ReleaseTexture();
}

// LoadState must read the same fields in the same order. Signed values pass through uint32 and
// back, so -1 is written as 0xFFFFFFFF and read as -1 again.
void TTool::SaveState(TBaseBuffer& buffer) const {
    buffer.WriteTag(("tool" + id).c_str());
    buffer.WriteByte(whole ? 1 : 0);
    buffer.WriteU32(static_cast<uint32_t>(currentPart));
    buffer.WriteU32(static_cast<uint32_t>(collected));
    buffer.WriteU32(static_cast<uint32_t>(maxClicks));
    buffer.WriteU32(static_cast<uint32_t>(counterA));
    buffer.WriteU32(static_cast<uint32_t>(counterB));
    for (const TSubtool& subtool : mSubtools) buffer.WriteByte(subtool.collected ? 1 : 0);
}

// The tool must have read its element first: the tag needs its id, and the number of flag bytes to
// read is the number of its subtools, which the record does not hold.
void TTool::LoadState(TBaseBuffer& buffer) {
    buffer.ReadTag(("tool" + id).c_str());
    whole = buffer.ReadByte() != 0;
    currentPart = static_cast<int32_t>(buffer.ReadU32());
    // A count from the record below 0 is nothing collected yet.
    collected = std::max(0, static_cast<int32_t>(buffer.ReadU32()));
    maxClicks = static_cast<int32_t>(buffer.ReadU32());
    counterA = static_cast<int32_t>(buffer.ReadU32());
    counterB = static_cast<int32_t>(buffer.ReadU32());
    for (TSubtool& subtool : mSubtools) subtool.collected = buffer.ReadByte() != 0;
}

std::string ToolImageFolder(const TiXmlElement* element) {
    const std::string folder = XmlAttrString(element, "folder", "");
    return folder.empty() ? folder : "textures/tools/" + folder;
}

std::unique_ptr<TTool> CreateTool(const std::string& type) {
    if (type == "ghostcatcher") return std::make_unique<TGhostCatcherTool>();
    return std::make_unique<TTool>();
}

// The tool stays the list's property. Its address holds while the list grows, since only the
// owning pointers move.
TTool* FindToolById(const TToolList& list, const std::string& toolId) {
    for (const auto& tool : list) {
        if (tool->id == toolId) return tool.get();
    }
    return nullptr;
}

void LoadTools(TToolList& list, const TiXmlElement* element, bool roomBound, const std::string& roomName) {
    const TiXmlElement* tools = element != nullptr ? element->FirstChildElement("tools") : nullptr;
    if (tools == nullptr) return;
    std::vector<const TiXmlElement*> children;
    XmlChildElements(tools, "tool", children);
    TToolFactory* factory = GetEngineContext().toolFactory;
    for (const TiXmlElement* child : children) {
        const std::string type = XmlAttrString(child, "type", "");
        // The host's factory is asked first, and a null from it leaves the type to the built-in
        // kinds.
        std::unique_ptr<TTool> tool = factory != nullptr ? factory->CreateTool(type) : nullptr;
        if (!tool) tool = CreateTool(type);
        tool->LoadFromXml(child);
        // This comes after LoadFromXml, which reads neither field.
        if (roomBound) {
            tool->roomBound = true;
            tool->ownerRoom = roomName;
        }
        // The id is known only once the element is read, so a duplicate is fully built and then
        // destroyed at the end of this pass. Tools without an id share the empty one, so a list
        // takes just the first of them.
        if (FindToolById(list, tool->id) == nullptr) list.push_back(std::move(tool));
    }
}

void LoadToolTextures(TToolList& list, bool roomOnly, const std::string& roomName) {
    // Without this, an empty name would match bound tools whose ownerRoom is empty.
    if (roomOnly && roomName.empty()) return;
    for (auto& tool : list) {
        if (!roomOnly || (tool->roomBound && tool->ownerRoom == roomName)) tool->LoadTextures();
    }
}

void UnloadToolTextures(TToolList& list, bool roomOnly, const std::string& roomName) {
    for (auto& tool : list) {
        if (!roomOnly || (tool->roomBound && tool->ownerRoom == roomName)) tool->UnloadTextures();
    }
}

TToolList& SceneTools() {
    static TToolList tools;
    return tools;
}

// The swap leaves the shared list empty before the temporary destroys the tools, and it gives up
// the list's storage as well. TTool's destructor does not lower loadedTools; UnloadTextures does.
void ClearSceneTools() { TToolList().swap(SceneTools()); }
