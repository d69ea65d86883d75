/*
 * Builds a space from XML, updates and draws it, loads its resources, and saves and restores its
 * state. Loading depends on order: the attributes give the folder the objects load from,
 * LoadObjects notes where each object keeps its effector name, LoadEffectors rewrites those names
 * when it makes copies, and BindEffectors then offers the effectors to the objects. SaveState and
 * LoadState must stay mirror images, since fields and records are matched by position. The order
 * of the object list decides drawing, searching and the saved layout.
 */
#include "scene/game_space.h"

#include <SDL.h>

#include <algorithm>

#include "audio/shared_ops.h"
#include "audio/sound_manager.h"
#include "core/log.h"
#include "data/buffer.h"
#include "data/string_utils.h"
#include "data/xml.h"
#include "scene/clip_scope.h"
#include "scene/effector.h"
#include "scene/engine_context.h"
#include "scene/object_factory.h"
#include "scene/objects/object_class_support.h"
#include "scene/effector_factory.h"
#include "scene/room_controller.h"
#include "scene/scene_mouse_event.h"
#include "scene/scene_paths.h"
#include "scene/scene_random.h"
#include "scene/tool.h"

// The controller is taken from the engine context at construction and may be null, so it is tested
// before use.
TGameSpace::TGameSpace() : mController(GetEngineContext().roomController) { mThirdTween.SetValue(1.0f); }

TGameSpace::~TGameSpace() {
    mRecordObjects.Clear();
    mObjects.clear();
    mEffectorReferences.clear();
    mEffectors.clear();
    mOwnEffector.reset();
    for (auto& effect : mTransientEffects) effect.reset();
}

void TGameSpace::SetSpaceName(const std::string& name) {
    mSpaceName = name;
    mSpacePathKnown = false;
    SetName(name);
}

void TGameSpace::PlaySound(const std::string& name) { PlaySoundIfNamed(name); }

void TGameSpace::PlaySoundList() {
    for (const std::string& name : mSoundNames) PlaySound(name);
}

void TGameSpace::Reset(bool deleteAll) {
    mPlayedTime = 0.0f;
    mClosing = false;
    mStateFlag = false;
    // These point at strings inside the objects, so they must go before the objects do.
    mEffectorReferences.clear();
    if (!deleteAll) return;
    mRecordObjects.Clear();
    mObjects.clear();
    mEffectors.clear();
    mHeldTool = nullptr;
    // Points at an object without owning it, and would dangle once the list is cleared.
    mClickedObject = nullptr;
}

int32_t TGameSpace::UnloadResources() {
    const uint32_t start = SDL_GetTicks();
    UnloadTextures();
    StopSounds();
    CloseSoundList();
    const int32_t took = static_cast<int32_t>(SDL_GetTicks() - start);
    LogPrintf(GetLog(), "unloadresource %s time  = %d", GetName().c_str(), took);
    return took;
}

int32_t TGameSpace::LoadResources(int32_t arg) {
    const uint32_t start = SDL_GetTicks();
    LoadTextures(arg);
    OpenSoundList();
    const int32_t took = static_cast<int32_t>(SDL_GetTicks() - start);
    LogPrintf(GetLog(), "loadresource %s time  = %d", GetName().c_str(), took);
    // Runs after the time is taken, so work done in this hook is in neither the log line nor the
    // answer.
    AfterLoadResources(arg);
    return took;
}

// State.

void TGameSpace::SaveState(TBaseBuffer& buffer) {
    buffer.WriteTag(("gamespace_" + FullName()).c_str());
    buffer.WriteString(GetName());
    buffer.WriteByte(mSavedFlag ? 1 : 0);
    buffer.WriteByte(mHintUsed ? 1 : 0);
    buffer.WriteString(mSavedText);
    buffer.WriteFloat(mPlayedTime);
    // Each effector writes into a buffer of its own, so that on loading one bad record can be
    // refused without touching the other effectors.
    for (auto& effector : mEffectors) {
        TBufferBin record;
        effector->SaveState(record);
        buffer.WriteSubBuffer(record);
    }
    mOffsetXTween.SaveState(buffer);
    mOffsetYTween.SaveState(buffer);
    SaveObjectsState(buffer);
}

void TGameSpace::LoadState(TBaseBuffer& buffer) {
    buffer.ReadTag(("gamespace_" + FullName()).c_str());
    // The space's own fields are taken only when all of them are there.
    const std::string id = buffer.ReadString();
    const bool savedFlag = buffer.ReadByte() != 0;
    const bool hintUsed = buffer.ReadByte() != 0;
    const std::string savedText = buffer.ReadString();
    const float playedTime = buffer.ReadFloat();
    // One test after the last read covers all five fields; they sit in locals until then, so a cut
    // record changes nothing.
    if (buffer.ReadPastEnd()) {
        LogPrintf(GetLog(), "scene state: the record of %s ends early, nothing restored", GetName().c_str());
        return;
    }
    // Restores the name only; mSpaceName, on which the sound list and the space path rest, is left
    // alone.
    SetName(id);
    mSavedFlag = savedFlag;
    mHintUsed = hintUsed;
    mSavedText = savedText;
    mPlayedTime = playedTime;
    for (auto& effector : mEffectors) {
        TBufferBin record;
        if (!ReadStateRecord(buffer, record, effector->GetName())) continue;
        TBufferBin before;
        // RestoreState may have changed the effector before the misfit shows, so its present state
        // is saved first and put back. Reading past the end and leaving bytes unread both count as
        // a misfit.
        effector->SaveState(before);
        effector->RestoreState(record);
        if (record.ReadPastEnd() || record.RemainingBytes() != 0) {
            LogPrintf(GetLog(), "scene state: the record of effector %s does not fit it, kept as it was",
                      effector->GetName().c_str());
            effector->RestoreState(before);
        }
    }
    // What the record does not hold (listener, delay) stays the tweens' own.
    TTween offsetX = mOffsetXTween;
    TTween offsetY = mOffsetYTween;
    offsetX.LoadState(buffer);
    offsetY.LoadState(buffer);
    // By now the space's own fields and the effectors are restored and stay so; a cut here spares
    // just the offsets and the objects.
    if (buffer.ReadPastEnd()) {
        LogPrintf(GetLog(), "scene state: the record of %s ends early, its objects keep their state",
                  GetName().c_str());
        return;
    }
    mOffsetXTween = offsetX;
    mOffsetYTween = offsetY;
    // Applies the restored offset at once; otherwise the old one would be drawn until the next
    // Update.
    DrawObject::SetOffset(mOffsetXTween.value, mOffsetYTween.value);
    LoadObjectsState(buffer);
}

void TGameSpace::SaveObjectsState(TBaseBuffer& buffer) {
    for (TObject* object : RecordObjects()) {
        TBufferBin record;
        object->SaveState(record);
        buffer.WriteSubBuffer(record);
    }
}

void TGameSpace::LoadObjectsState(TBaseBuffer& buffer) {
    // A record may carry a top-level object into another one: the list is taken first.
    for (TObject* object : RecordObjects()) RestoreObjectRecord(*object, buffer);
}

bool TGameSpace::ReadStateRecord(TBaseBuffer& buffer, TBaseBuffer& record, const std::string& owner) {
    if (buffer.ReadCheckedSubBuffer(record)) return true;
    LogPrintf(GetLog(), "scene state: the record of %s fails its length or check value, kept as it was",
              owner.c_str());
    return false;
}

bool TGameSpace::RestoreObjectRecord(TObject& object, TBaseBuffer& buffer) {
    TBufferBin record;
    // The object is touched only after the record has passed its check; the state key serves the
    // log line alone.
    return ReadStateRecord(buffer, record, object.GetStateKey()) && object.RestoreWholeState(record);
}

void TGameSpace::LoadAttributes(const TiXmlElement* e) {
    if (e == nullptr) return;
    SetSpaceName(XmlAttrString(e, "name", ""));
    mFolder = SafeAssetName(XmlAttrString(e, "folder", ""), "space folder");
    mRules = XmlAttrString(e, "rules", "");
    mHelpFontName = XmlAttrString(e, "helpfontname", "default16");
    mResetButtonAvailable = XmlAttrBool(e, "resetbtnavalible", false);
    int32_t clip[4] = {0, 0, 0, 0};
    // Read through a local array, so the clip rectangle keeps its value when XmlAttrInt4 answers
    // false.
    if (XmlAttrInt4(clip, ".", e, "cliprect")) std::copy(std::begin(clip), std::end(clip), mClipRect);
    mVirtualWidth = XmlAttrInt(e, "virtualwidth", 0);
    mVirtualHeight = XmlAttrInt(e, "virtualheight", 0);
    mShowSound = XmlAttrString(e, "showsound", "");
    mHideSound = XmlAttrString(e, "hidesound", "");
    x = XmlAttrInt(e, "x", 0);
    y = XmlAttrInt(e, "y", 0);
    // A width or height left at 0 is filled in by LoadTextures from the objects.
    w = XmlAttrInt(e, "w", 0);
    h = XmlAttrInt(e, "h", 0);
    mCanBeOpened = XmlAttrBool(e, "canbeopened", true);
    mCanShowBackHint = XmlAttrBool(e, "canshowbackhint", true);
    LoadShowHideActions(e);
    LoadMusic(e);
}

void TGameSpace::LoadObjects(const TiXmlElement* element, TObject* parent) {
    std::vector<const TiXmlElement*> children;
    XmlChildElements(element, "object", children);
    for (const TiXmlElement* child : children) {
        const std::string type = XmlAttrString(child, "type", "");
        std::unique_ptr<TObject> made = CreateSceneObject(type);
        if (!made) continue;
        made->SetOwner(this);
        made->SetTypeKey(type);
        made->LoadFromXml(child, mFolder);
        TObject* object = made.get();
        // The address stays valid when the pointer moves into a list or the list grows, because
        // the object itself stays where it is on the heap.
        mEffectorReferences.push_back(&object->EffectorNameRef());
        if (parent != nullptr) {
            object->SetParent(parent);
            // Ownership passes to the parent here; the raw pointer kept above is what the
            // recursion goes on with.
            parent->AddChild(made.release());
        } else {
            mObjects.push_back(std::move(made));
        }
        LoadObjects(child, object);
        // Comes after the recursion, so the object's nested objects are already loaded and
        // attached when it runs.
        object->AfterLoad();
    }
}

// The object's effector name is not noted in mEffectorReferences, so LoadEffectors makes no copy
// on its account. A null object is ignored.
void TGameSpace::AddObject(std::unique_ptr<TObject> object) {
    if (!object) return;
    object->SetOwner(this);
    mObjects.push_back(std::move(object));
}

std::unique_ptr<TObject> TGameSpace::TakeObject(const TObject* object) {
    const auto it = std::find_if(mObjects.begin(), mObjects.end(),
                                 [object](const std::unique_ptr<TObject>& o) { return o.get() == object; });
    if (it == mObjects.end()) return nullptr;
    std::unique_ptr<TObject> taken = std::move(*it);
    mObjects.erase(it);
    // The object leaves the space alive, but the space must not go on treating it as its own
    // clicked object.
    if (mClickedObject == object) mClickedObject = nullptr;
    return taken;
}

void TGameSpace::Enter() {
    for (auto& object : mObjects) object->OnEnterRoom();
    if (mController != nullptr) mController->OnSpaceEntered(this);
}

void TGameSpace::Draw() { DrawLayer(0); }

void TGameSpace::DrawLayer(int32_t layer) {
    // The clip lasts as long as this local, that is, for the whole loop.
    const TClipScope clip(mClipRect);
    for (auto& object : mObjects) {
        if (object->drawLayer == layer) object->Draw(1.0f);
    }
}

bool TGameSpace::Update(float seconds) {
    mOffsetYTween.Update(seconds);
    mOffsetXTween.Update(seconds);
    // Both tweens must have advanced first, so that the objects are drawn with this tick's offset.
    DrawObject::SetOffset(mOffsetXTween.value, mOffsetYTween.value);
    mThirdTween.Update(seconds);
    if (mOwnEffector) mOwnEffector->Update(seconds);
    // Switching objectsUpdate off stops the objects alone; the tweens, the own effector and the
    // transient effects run on.
    if (objectsUpdate) {
        for (auto& object : mObjects) object->Update(seconds);
    }
    for (auto& effect : mTransientEffects) {
        // An effect that answers true has finished and is deleted; its slot stays, empty, for the
        // next one.
        if (effect && effect->Update(seconds)) effect.reset();
    }
    return false;
}

void TGameSpace::LoadTextures(int32_t) {
    if (mTexturesLoaded) return;
    int32_t widest = 0;
    int32_t tallest = 0;
    for (auto& object : mObjects) {
        object->LoadTextures();
        // The size is read after the textures are loaded. Width and height are taken separately:
        // objects of 300x40 and 120x200 give a space of 300x200. A size that is already set wins,
        // so a later reload does not measure again.
        widest = std::max(widest, object->GetWidth());
        tallest = std::max(tallest, object->GetHeight());
    }
    if (w == 0) w = widest;
    if (h == 0) h = tallest;
    mTexturesLoaded = true;
}

void TGameSpace::UnloadTextures() {
    for (auto& object : mObjects) object->UnloadTextures();
    mTexturesLoaded = false;
}

bool TGameSpace::UseHint() {
    mHintUsed = true;
    return false;
}

void TGameSpace::OpenSoundList() {
    // Without a sound manager no list can carry the space's name.
    if (!SoundManagerExists()) return;
    SharedPtr<TSoundPlayList> list = GetSoundManager()->FindSoundList(mSpaceName);
    if (list) list->OpenStreams();
}

void TGameSpace::CloseSoundList() {
    if (!SoundManagerExists()) return;
    SharedPtr<TSoundPlayList> list = GetSoundManager()->FindSoundList(mSpaceName);
    if (list) list->CloseStreams();
}

void TGameSpace::LoadSounds(const TiXmlElement* element) {
    // Without a sound child the sound manager is not called at all, so no empty list is
    // registered.
    if (element == nullptr || element->FirstChildElement("sound") == nullptr) return;
    GetSoundManager()->AddSoundList(mSpaceName, element, "sound", false, false);
}

int32_t TGameSpace::StopSounds() {
    if (!SoundManagerExists()) return 0;
    for (const std::string& name : mSoundNames) GetSoundManager()->StopSound(name);
    // Counts the names, whether or not they were playing. The sound list named after the space is
    // closed by CloseSoundList instead.
    return static_cast<int32_t>(mSoundNames.size());
}

void TGameSpace::LoadDescription(const std::string& path) {
    // Kept even when the file cannot be read.
    mDescriptionPath = path;
    std::unique_ptr<TiXmlDocument> document;
    const TiXmlElement* root = LoadXmlRoot(path, document);
    if (root == nullptr) return;
    const TiXmlElement* common = root->FirstChildElement("Common");
    mFolder = SafeAssetName(XmlAttrString(common, "folder", ""), "space folder");
    mSpaceName = XmlAttrString(common, "name", "");
    // The random number becomes the name only; mSpaceName stays empty, so the space path and the
    // sound list never carry it.
    SetName(mSpaceName.empty() ? FormatString("%d", SceneRand() % 2147483647) : mSpaceName);
}

void TGameSpace::BroadcastA(int32_t value) {
    for (auto& object : mObjects) object->BroadcastA(value);
}

void TGameSpace::BroadcastB(int32_t value) {
    for (auto& object : mObjects) object->BroadcastB(value);
}

TObject* TGameSpace::HoveredObject() const {
    // Goes backwards because later objects are drawn over earlier ones within a layer. Nested
    // objects are not looked at.
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        if ((*it)->hovered) return it->get();
    }
    return nullptr;
}

TObject* TGameSpace::FindObjectTakingTool(const std::string& toolId) {
    for (auto& object : mObjects) {
        if (TObject* found = object->FindObjectTakingTool(toolId)) return found;
    }
    return nullptr;
}

TEffector* TGameSpace::GetEffector(int32_t i) const {
    return i >= 0 && static_cast<size_t>(i) < mEffectors.size() ? mEffectors[static_cast<size_t>(i)].get() : nullptr;
}

// Searches depth first: an object nested in an earlier top-level object wins over a later
// top-level object with the same id.
TObject* TGameSpace::FindObject(const std::string& id) {
    for (auto& object : mObjects) {
        if (object->GetName() == id) return object.get();
        if (TObject* found = object->FindChildById(id)) return found;
    }
    return nullptr;
}

// The right and bottom edges are outside: x = 10 and w = 5 cover 10 to 14, and a size of 0
// contains nothing.
bool TGameSpace::Contains(int32_t px, int32_t py) const { return px >= x && px < x + w && py >= y && py < y + h; }

void TGameSpace::LoadEffectors(const TiXmlElement* element) {
    std::vector<const TiXmlElement*> children;
    XmlChildElements(element, "effector", children);
    if (children.empty()) return;
    // The names the objects give; a copy's name replaces the one its object gave.
    std::vector<std::string*> references;
    // The list holds pointers to the objects' own strings, so a rename below reaches the object
    // itself. The objects must be loaded before this and still be alive.
    CollectEffectorReferences(references);
    for (const TiXmlElement* child : children) {
        std::unique_ptr<TEffector> effector = CreateSceneEffector(XmlAttrString(child, "type", ""));
        if (!effector) continue;
        effector->LoadFromXml(child);
        const std::string name = effector->GetName();
        int32_t n = static_cast<int32_t>(std::count_if(references.begin(), references.end(),
                                                       [&](const std::string* r) { return *r == name; }));
        // Each further object that names the effector gets a copy of its own: the first of
        // three gets name_3, the second name_2, the last keeps the original.
        for (; n > 1; --n) {
            // Cannot miss: n counted the matches, each pass renames one of them, and the loop
            // stops with one left.
            auto ref = std::find_if(references.begin(), references.end(),
                                    [&](const std::string* r) { return *r == name; });
            std::unique_ptr<TEffector> clone(effector->Clone());
            clone->SetName(name + FormatString("_%d", n));
            **ref = clone->GetName();
            // Copies stand before their original. Saved effector records follow this order, so
            // changing it would hand old records to the wrong effectors.
            mEffectors.push_back(std::move(clone));
        }
        mEffectors.push_back(std::move(effector));
    }
}

void TGameSpace::CollectEffectorReferences(std::vector<std::string*>& references) const {
    references.insert(references.end(), mEffectorReferences.begin(), mEffectorReferences.end());
}

void TGameSpace::BindEffectors() {
    // Through the accessors: a pocket's objects take the effectors of its room.
    for (auto& object : mObjects) {
        // Must come after LoadEffectors, which makes the copies and gives the objects their final
        // effector names.
        for (int32_t i = 0; i < EffectorCount(); ++i) object->BindEffector(GetEffector(i));
    }
}

void TGameSpace::CollectHintables(std::vector<TObject*>& list) {
    for (auto& object : mObjects) object->CollectHintables(list);
}

const std::string& TGameSpace::FullName() {
    // Made by the first call and reused from then on, so name and parent should be set before it.
    // With the parent path "hall" and the name "desk" it is "hall.desk".
    if (mFullName.empty()) mFullName = mParentSpace != nullptr ? mParentSpace->SpacePath() + "." + GetName() : GetName();
    return mFullName;
}

const std::string& TGameSpace::SpacePath() {
    // A flag marks the path as made, since an empty path is a valid result for a nameless
    // outermost space. The parent's path is made on the way, up to the outermost space.
    if (!mSpacePathKnown) {
        mSpacePath = mParentSpace != nullptr ? mParentSpace->SpacePath() + "." + mSpaceName : mSpaceName;
        mSpacePathKnown = true;
    }
    return mSpacePath;
}

std::string TGameSpace::RootId() const {
    std::string id = GetName();
    for (const TGameSpace* space = mParentSpace; space != nullptr; space = space->mParentSpace) {
        // Overwrites on the way out, so the last name found wins: "desk" inside "hall" inside a
        // nameless space gives "hall".
        if (!space->GetName().empty()) id = space->GetName();
    }
    return id;
}

TObject* TGameSpace::FindParent(const TObject* object) {
    for (auto& top : mObjects) {
        if (TObject* parent = top->FindParentOf(object)) return parent;
    }
    return nullptr;
}

void TGameSpace::SetObjectsListener(TObjectListener* listener) {
    for (auto& object : mObjects) object->SetListener(listener);
}

void TGameSpace::ReleaseObjects(bool deleteAll) {
    // The references point into objects that go now.
    mEffectorReferences.clear();
    // Objects carried into others go with them.
    mRecordObjects.Clear();
    // A pass of its own: each object releases its tree while the others still exist, and deletion
    // starts only afterwards.
    for (auto& object : mObjects) object->ReleaseAll();
    if (deleteAll) {
        mObjects.clear();
        mClickedObject = nullptr;
    }
}

void TGameSpace::LoadItemsToFind(const TiXmlElement* element) {
    std::vector<const TiXmlElement*> children;
    XmlChildElements(element, "itemtofind", children);
    mItemsToFind.clear();
    // Sized before filling, so the images are loaded straight into their final place. A second
    // call replaces the earlier list, and the folder must be known by now.
    mItemsToFind.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        TItemToFind& item = mItemsToFind[i];
        item.id = XmlAttrString(children[i], "id", "");
        ReadImageElement(mFolder, children[i], item.image, "item to find");
    }
}

void TGameSpace::SetOwnEffector(std::unique_ptr<TEffector> effector) { mOwnEffector = std::move(effector); }

void TGameSpace::SetTransientEffect(int32_t slot, std::unique_ptr<DrawObject> effect) {
    // An effect meant for a slot that does not exist is deleted on return, since the parameter
    // owns it.
    if (slot < 0 || slot >= static_cast<int32_t>(mTransientEffects.size())) return;
    mTransientEffects[static_cast<size_t>(slot)] = std::move(effect);
}

// The space keeps ownership: the pointer is good only until Update drops the finished effect or
// the slot is refilled.
DrawObject* TGameSpace::GetTransientEffect(int32_t slot) const {
    if (slot < 0 || slot >= static_cast<int32_t>(mTransientEffects.size())) return nullptr;
    return mTransientEffects[static_cast<size_t>(slot)].get();
}
