#pragma once
// All fonts of the program, created once at start-up from "fonts.xml" and found by the id
// that window descriptions and screens name ("default", "numbers", ...). The registry owns
// the fonts until shutdown.
//
// "fonts.xml": a root element holding <font name="descriptor file" id="font id"/> elements.

#include <map>
#include <memory>
#include <string>

#include "gfx/fonts/image_font.h"

class TiXmlElement;

class TFontRegistry {
public:
    TFontRegistry() = default;
    TFontRegistry(const TFontRegistry&) = delete;
    TFontRegistry& operator=(const TFontRegistry&) = delete;

    // One font per "font" child, in document order; a repeated id replaces (and frees) the
    // earlier font.
    void Load(const TiXmlElement* root);
    // The font of exactly this id (case-sensitive), or null.
    ImageFont* GetFont(const std::string& id) const;
    size_t Count() const { return mFonts.size(); }

private:
    std::map<std::string, std::unique_ptr<ImageFont>> mFonts;
};

// The registry, created empty on first use.
TFontRegistry* GetFontRegistry();
bool FontRegistryExists();
// Deletes every font, then the registry.
void DestroyFontRegistry();
// The registry's font of this id, or null (also when there is no registry).
ImageFont* FindFont(const std::string& id);
