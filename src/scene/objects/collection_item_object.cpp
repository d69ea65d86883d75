#include "scene/objects/collection_item_object.h"

#include "audio/shared_ops.h"
#include "scene/collection_list.h"
#include "scene/engine_context.h"
#include "scene/game_space.h"
#include "scene/objects/object_attributes.h"
#include "scene/scene_mouse_event.h"

TCollectionItemObject::~TCollectionItemObject() {
    // No message may reach the object once it is gone; the bus is not made for this.
    if (MessageBusExists()) GetMessageBus()->Unsubscribe(this);
}

void TCollectionItemObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TCollectionItemObject> kAttributes[] = {{"iid", "", "", &TCollectionItemObject::mItemId}};
    ReadObjectAttributes(element, *this, kAttributes);
    GetMessageBus()->Subscribe(this, DoneMessage());
    mCursorName = "active";
}

bool TCollectionItemObject::OnClick(TSceneMouseEvent& event) {
    if (!TObject::OnClick(event) || event.tool != nullptr) return false;
    TCollectionItem* item = FindCollectionItem(mItemId);
    if (item == nullptr) return false;
    item->found = true;
    // What the player's profile makes of the item's value is the host's: this game's
    // profile keeps no collection.
    PlaySoundByName("collection_item_catch");
    if (TGameSpaceRegistry* registry = GetEngineContext().spaceRegistry) {
        registry->StartCollectionEffect(GetCenterX(), GetCenterY(), mImageName, 0.5f, DoneMessage(), item->value,
                                        mItemId);
    }
    SetVisible(false);
    return true;
}

void TCollectionItemObject::OnMessage(SharedPtr<TMyMessage> message) {
    if (!message || message->GetName() != DoneMessage()) return;
    if (TGameSpaceRegistry* registry = GetEngineContext().spaceRegistry) registry->OnCollectionEffectDone(mItemId);
}
