/*
 * Looks names up by linear, case-sensitive search, the free functions going through the engine
 * context's list; the pointers handed out stay owned by the collections, so callers must not
 * delete them or keep them past the entry's removal.
 */
#include "scene/collection_list.h"

#include <algorithm>

#include "scene/engine_context.h"

bool TCollection::HasFlaggedItem() const {
    // An empty collection gives false.
    return std::any_of(items.begin(), items.end(), [](const auto& item) { return item->found; });
}

TCollectionItem* TCollectionList::FindItem(const std::string& name) const {
    for (const auto& collection : collections) {
        for (const auto& item : collection->items) {
            if (item->name == name) return item.get();
        }
    }
    return nullptr;
}

TCollection* TCollectionList::FindCollection(const std::string& name) const {
    for (const auto& collection : collections) {
        // Of two collections with the same name, the later one can't be reached here.
        if (collection->name == name) return collection.get();
    }
    return nullptr;
}

TCollectionItem* FindCollectionItem(const std::string& name) {
    const TCollectionList* list = GetEngineContext().collectionList;
    return list != nullptr ? list->FindItem(name) : nullptr;
}

TCollection* FindCollection(const std::string& name) {
    const TCollectionList* list = GetEngineContext().collectionList;
    return list != nullptr ? list->FindCollection(name) : nullptr;
}
