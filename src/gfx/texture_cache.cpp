/*
 * Turns image names into counted texture handles, sharing one live texture between requests for
 * the same key. The Get functions choose a loading method and a key; CachedLoad then refuses
 * worker threads, asks the cache, and only on a miss loads into a fresh texture and stores it.
 * Entries share the count boxes, so they can tell that a texture has died.
 */
#include "gfx/texture_cache.h"

#include "core/log.h"

TTextureHandle TTextureCache::Find(const std::string& name) {
    TTextureHandle handle;
    auto it = mEntries.find(name);
    if (it == mEntries.end()) return handle;
    // The entry's texture pointer dangles once the last handle has gone, so the use count is
    // tested before the pointer is used.
    if (!Alive(it->second)) {
        mEntries.erase(it);
        return handle;
    }
    handle.mTexture = it->second.texture;
    handle.mCount.Assign(it->second.count);
    // Assign shares the boxes without counting a use; without this step the handle's release would
    // take away a use that was never added.
    ++*handle.mCount.UseBox();
    return handle;
}

void TTextureCache::Store(const std::string& name, const TTextureHandle& handle) {
    if (!handle) return;
    TEntry& entry = mEntries[name];
    entry.texture = handle.mTexture;
    entry.count.Assign(handle.mCount);
}

bool TTextureCache::IsAlive(const std::string& name) const {
    auto it = mEntries.find(name);
    return it != mEntries.end() && Alive(it->second);
}

std::string TTextureCache::NameOf(const SDL_Texture* texture) const {
    for (const auto& [name, entry] : mEntries) {
        // The null test matters because a live texture without an SDL texture would otherwise
        // match a null query.
        if (texture != nullptr && Alive(entry) && entry.texture->GetSdlTexture() == texture) return name;
    }
    return "";
}

TTextureCache& GetTextureCache() {
    static TTextureCache cache;
    return cache;
}

namespace {

template <typename LoadFn>
TTextureHandle CachedLoad(const std::string& key, LoadFn load) {
    // The cache and SDL belong to the main thread; a worker gets nothing.
    if (!IsTextureThread()) {
        LogPrintf(GetLog(), "texture load refused off the main thread: %s", key.c_str());
        return TTextureHandle();
    }
    TTextureCache& cache = GetTextureCache();
    TTextureHandle handle = cache.Find(key);
    if (handle) return handle;
    handle.CreateEmpty();
    if (!load(*handle)) {
        handle.Reset();
        return handle;
    }
    cache.Store(key, handle);
    return handle;
}

}  // namespace

TTextureHandle GetTexture(const std::string& name) {
    return CachedLoad(name, [&](TTexture& texture) { return texture.Load(name); });
}

// The mask name is not part of the key: while the texture lives, a request with another mask gets
// the same one.
TTextureHandle GetMaskedTexture(const std::string& colourName, const std::string& maskName, bool requireBoth) {
    return CachedLoad(colourName, [&](TTexture& texture) {
        return texture.LoadWithMask(colourName, maskName, requireBoth);
    });
}

TTextureHandle GetTextureByName(const std::string& name, bool requireBoth) {
    if (name.find('_') != std::string::npos) return GetMaskedTexture(name, name, requireBoth);
    return GetTexture(name);
}
