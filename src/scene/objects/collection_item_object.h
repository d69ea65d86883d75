#pragma once
// A collectible: a click finds its entry in the host's collection list, marks it found,
// plays the catch sound, asks the host's space registry to fly the item off and hides the
// object. The flight's end comes back as the message "CollectionEffectDone" followed by
// the item id. This game installs no collection list, so the click is a plain one and the
// object stays. Nothing is added to the base state record.

#include <string>

#include "core/message_bus.h"
#include "scene/objects/object.h"

class TCollectionItemObject : public TObject, public TMyMessageListener {
public:
    ~TCollectionItemObject() override;

    TObjectKind GetObjectType() const override { return kKindCollectionItem; }
    // The base click; true only when it hit, no tool is held and the item is in the list.
    bool OnClick(TSceneMouseEvent& event) override;
    // "iid"; the object listens for its flight's end and shows the cursor "active".
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void OnMessage(SharedPtr<TMyMessage> message) override;

    const std::string& GetItemId() const { return mItemId; }
    // The message that ends this item's flight.
    std::string DoneMessage() const { return "CollectionEffectDone" + mItemId; }

private:
    std::string mItemId;
};
