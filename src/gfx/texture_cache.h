#pragma once
// The process-wide cache of textures loaded by name. Its entries are weak: a texture lives
// exactly as long as some handle holds it; a request finds it again while it lives and
// loads it anew once it has died. Failed loads are not cached.

#include <cstddef>
#include <map>
#include <string>

#include "gfx/texture.h"

class TTextureCache {
public:
    TTextureCache() = default;
    TTextureCache(const TTextureCache&) = delete;
    TTextureCache& operator=(const TTextureCache&) = delete;

    // A new handle to the live texture cached under the name; empty when there is none
    // (a dead entry is erased on the way).
    TTextureHandle Find(const std::string& name);
    // Remembers the handle's texture under the name without adding a use.
    void Store(const std::string& name, const TTextureHandle& handle);
    // Entries, dead ones included (for tests and reports).
    size_t Size() const { return mEntries.size(); }
    bool IsAlive(const std::string& name) const;
    // The name a live texture is cached under, "" for one the cache does not hold (for
    // reports).
    std::string NameOf(const SDL_Texture* texture) const;

private:
    struct TEntry {
        TTexture* texture = nullptr;
        TSharedCount count;  // a share of the boxes that adds no use
    };
    static bool Alive(const TEntry& entry) {
        return entry.count.UseBox() != nullptr && *entry.count.UseBox() > 0;
    }

    std::map<std::string, TEntry> mEntries;
};

TTextureCache& GetTextureCache();

// Cached load of one image ("assets/" + name, ".png" then ".jpg" without an extension).
TTextureHandle GetTexture(const std::string& name);
// Cached load of a colour image plus an alpha mask, keyed by the colour name.
TTextureHandle GetMaskedTexture(const std::string& colourName, const std::string& maskName, bool requireBoth);
// A name holding "_" loads as the pair (name, name); any other as a single image.
TTextureHandle GetTextureByName(const std::string& name, bool requireBoth);
