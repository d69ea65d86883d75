/*
 * Keeps one font table behind a file-local pointer. GetFontRegistry makes the table on demand,
 * Load fills it from the parsed XML, and FindFont looks a font up without creating the table.
 */
#include "gfx/fonts/font_registry.h"

#include <tinyxml.h>

#include <vector>

#include "core/file_layer.h"
#include "data/xml.h"

namespace {
TFontRegistry* gFontRegistry = nullptr;
}

void TFontRegistry::Load(const TiXmlElement* root) {
    if (root == nullptr) return;
    std::vector<const TiXmlElement*> fonts;
    XmlChildElements(root, "font", fonts);
    for (const TiXmlElement* element : fonts) {
        // An empty name skips the path check and still makes a font under its id.
        const std::string name = XmlAttrString(element, "name", "");
        // A descriptor that would leave the asset tree (the save folder among others) makes
        // no font at all.
        if (!name.empty() && SafeAssetName(name, "fonts.xml").empty()) continue;
        const std::string id = XmlAttrString(element, "id", "");
        mFonts[id] = std::make_unique<ImageFont>(name);
    }
}

ImageFont* TFontRegistry::GetFont(const std::string& id) const {
    auto it = mFonts.find(id);
    return it != mFonts.end() ? it->second.get() : nullptr;
}

TFontRegistry* GetFontRegistry() {
    if (gFontRegistry == nullptr) gFontRegistry = new TFontRegistry();
    return gFontRegistry;
}

bool FontRegistryExists() { return gFontRegistry != nullptr; }

void DestroyFontRegistry() {
    delete gFontRegistry;
    // Clearing the pointer makes FindFont answer null and lets a later GetFontRegistry start an
    // empty table.
    gFontRegistry = nullptr;
}

ImageFont* FindFont(const std::string& id) { return gFontRegistry != nullptr ? gFontRegistry->GetFont(id) : nullptr; }
