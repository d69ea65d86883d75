#pragma once
// The host's collections: named collections of named items, each item with a found flag.
// Collectible scene objects look their data up here. The list is a hook of the engine
// context that this game never installs, so every lookup finds nothing.

#include <memory>
#include <string>
#include <vector>

struct TCollectionItem {
    std::string name;
    std::string imageName;
    // The item's value, as the collection objects read it.
    std::string value;
    bool found = false;
};

struct TCollection {
    std::string name;
    std::string pictureName;
    std::vector<std::unique_ptr<TCollectionItem>> items;

    bool HasFlaggedItem() const;
};

class TCollectionList {
public:
    virtual ~TCollectionList() = default;
    // The first item of that exact name, collections and items in order; null when none.
    TCollectionItem* FindItem(const std::string& name) const;
    TCollection* FindCollection(const std::string& name) const;

    std::vector<std::unique_ptr<TCollection>> collections;
};

// The installed list's answers; null without a list.
TCollectionItem* FindCollectionItem(const std::string& name);
TCollection* FindCollection(const std::string& name);
