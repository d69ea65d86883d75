#pragma once
// Images that should be in memory before the first screen needs them, listed in
// "resources.xml" (<root><item name="image name"/>...</root>). The list keeps one
// StaticImage per name; while those live, their textures stay in the texture cache and
// later requests by name are served without touching the disk.

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/static_image.h"

class TPreloadListener {
public:
    virtual ~TPreloadListener() = default;
    // After image index (from 0) of count has been loaded.
    virtual void OnPreloadProgress(int32_t index, int32_t count) = 0;
};

class TPreloadList {
public:
    TPreloadList() = default;
    TPreloadList(const TPreloadList&) = delete;
    TPreloadList& operator=(const TPreloadList&) = delete;
    virtual ~TPreloadList();

    // Clears and deletes the current list, makes a new empty one current and fills its
    // names from the file (a file that does not load leaves it empty). Answers the new list.
    static TPreloadList* Load(const std::string& fileName);
    // The current list, or null.
    static TPreloadList* Current();
    // Clears and deletes the current list.
    static void Destroy();

    // Loads one image per name, in order, reporting each to the listener.
    void LoadImages();
    // Releases the images and forgets the names.
    void Clear();

    void SetListener(TPreloadListener* listener) { mListener = listener; }
    const std::vector<std::string>& GetNames() const { return mNames; }
    const std::vector<StaticImage>& GetImages() const { return mImages; }

private:
    TPreloadListener* mListener = nullptr;
    std::vector<std::string> mNames;
    std::vector<StaticImage> mImages;
};
