/*
 * Keeps one process-wide preload list, filled with names from an XML file and then with one loaded
 * image per name. Load replaces the current list and reads only names; the textures come with a
 * separate LoadImages call. The list owns its images, so Clear, Destroy or the next Load lets go
 * of them.
 */
#include "gfx/preload_list.h"

#include <tinyxml.h>

#include "data/xml.h"

namespace {
TPreloadList* gPreloadList = nullptr;
}

TPreloadList::~TPreloadList() { Clear(); }

TPreloadList* TPreloadList::Load(const std::string& fileName) {
    // The old list lets go of its textures before the new file is read.
    Destroy();
    // The new list starts without a listener, so SetListener has to follow each Load.
    gPreloadList = new TPreloadList();
    TiXmlDocument* document = nullptr;
    TiXmlElement* root = LoadXmlRoot(fileName, document);
    if (root != nullptr) {
        std::vector<const TiXmlElement*> items;
        XmlChildElements(static_cast<const TiXmlElement*>(root), "item", items);
        for (const TiXmlElement* item : items) gPreloadList->mNames.push_back(XmlAttrString(item, "name", ""));
    }
    delete document;
    return gPreloadList;
}

TPreloadList* TPreloadList::Current() { return gPreloadList; }

void TPreloadList::Destroy() {
    if (gPreloadList == nullptr) return;
    gPreloadList->Clear();
    delete gPreloadList;
    gPreloadList = nullptr;
}

void TPreloadList::LoadImages() {
    mImages.resize(mNames.size());
    const auto count = static_cast<int32_t>(mNames.size());
    for (int32_t i = 0; i < count; ++i) {
        mImages[static_cast<size_t>(i)].Load(mNames[static_cast<size_t>(i)]);
        if (mListener != nullptr) mListener->OnPreloadProgress(i, count);
    }
}

void TPreloadList::Clear() {
    mImages.clear();
    mNames.clear();
}
