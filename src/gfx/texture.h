#pragma once
// Textures: one SDL texture with its size, its names and optional CPU copies of its pixels
// (an alpha copy for pixel-exact hit tests, an RGB copy for colour queries). A TTexture is
// always reached through a TTextureHandle, whose last release deletes it.
//
// Textures are made, drawn and released on the main thread only: SDL renderers are not
// thread-safe. Work on other threads prepares surfaces; the main thread makes the texture.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/counted_handle.h"
#include "gfx/scaled_copies.h"

struct TDrawParams;
class TTexture;

// A counted texture handle: texture pointer plus the two shared boxes of TSharedCount (the
// use count of the handles holding the texture, the holder count of everything sharing the
// boxes). It behaves as TCountedHandle<TTexture> and in addition lets the texture cache
// keep weak shares of the boxes, which a TCountedHandle does not expose.
class TTextureHandle {
public:
    TTextureHandle() = default;
    // A non-null texture gets a new use count of 1; null gives an empty handle.
    explicit TTextureHandle(TTexture* texture);
    TTextureHandle(const TTextureHandle& other);
    TTextureHandle& operator=(const TTextureHandle& other);
    ~TTextureHandle();

    // Drops this handle's use; the last use deletes the texture. The handle is empty after.
    void Reset();
    // As TCountedHandle: Release is Reset; Reset(texture) holds a new texture instead.
    void Release() { Reset(); }
    void Reset(TTexture* texture) {
        if (texture != mTexture) *this = TTextureHandle(texture);
    }
    // Replaces the held texture with a new one that has no SDL texture.
    void CreateEmpty();

    TTexture* Get() const { return mTexture; }
    TTexture* operator->() const { return mTexture; }
    TTexture& operator*() const { return *mTexture; }
    explicit operator bool() const { return mTexture != nullptr; }
    int32_t UseCount() const { return mCount.UseBox() != nullptr ? *mCount.UseBox() : 0; }
    int32_t HolderCount() const { return mCount.HolderBox() != nullptr ? *mCount.HolderBox() : 0; }

private:
    friend class TTextureCache;

    TTexture* mTexture = nullptr;
    TSharedCount mCount;
};

// When on (the start value), loaded textures keep an alpha copy for hit tests. Loaders
// that need none set it to their own setting just before loading and back to true after.
extern bool TextureAlphaCopy;

class TTexture {
public:
    TTexture() = default;
    TTexture(const TTexture&) = delete;
    TTexture& operator=(const TTexture&) = delete;
    virtual ~TTexture();

    // Colour modulation, blend mode and alpha modulation from the params, as Draw sets them.
    virtual void ApplyDrawState(float x, float y, const TDrawParams& params);
    // Copies the texture (or the params' source rectangle) with the params' matrix
    // translation, axis lengths as scale, angle, centre and flips. Nothing happens without
    // an SDL texture or at alpha 0 or below.
    virtual void Draw(const TDrawParams& params);
    // Receives a handle by value and only releases that copy.
    virtual void ReleaseHandleCopy(TTextureHandle handle);
    // Locks the whole texture (streaming textures); the pitch is in pixels.
    virtual bool Lock(void** pixels, int32_t* pitch);
    virtual void Unlock();
    virtual bool IsLocked() const { return mLockedPixels != nullptr; }
    virtual uint32_t GetWidth() const { return mWidth; }
    virtual uint32_t GetHeight() const { return mHeight; }
    virtual bool QueryFlag(int32_t value) const;
    // The alpha copy at index x + y * width; 0 outside the copy or without one.
    virtual uint8_t AlphaAt(int32_t x, int32_t y) const;
    // The RGB copy's three bytes at index x + y * width; false outside the copy.
    virtual bool RgbAt(int32_t x, int32_t y, uint8_t out[3]) const;
    virtual void EmptyHook(int32_t a, int32_t b, int32_t c);
    virtual const std::string& GetName() const { return mRequestedName; }

    // Loads the name from "assets/" (".png", then ".jpg", when the name has no extension),
    // or its file name from the save folder. False when already loaded, when the name
    // would leave the asset tree (the file layer logs it) or when nothing decodes.
    bool Load(const std::string& name);
    // A colour image (".jpg" by default) with a separate alpha mask (".png" by default).
    bool LoadWithMask(const std::string& colourName, const std::string& maskName, bool requireBoth);
    // An ARGB8888 streaming texture of the mask's size: colour from the colour surface
    // (white without one), drawn alpha and hit alpha from the mask. Fills the alpha copy.
    SDL_Texture* MergeColourAndMask(SDL_Surface* colour, SDL_Surface* mask);
    // A new blank texture, RGB888 unless another pixel format is asked for: access 1
    // streaming, 2 render target, other values static. False when already made or SDL
    // refuses.
    bool CreateBlank(int32_t width, int32_t height, int32_t access, uint32_t format = SDL_PIXELFORMAT_RGB888);
    // A static texture of the surface's pixels; no CPU copies. False when already made.
    bool CreateFromSurface(SDL_Surface* surface);
    // Writes pixels (in the texture's format) into a rectangle, or the whole texture for
    // null: for updating part of a picture without making a new texture.
    bool UpdateRegion(const SDL_Rect* rect, const void* pixels, int32_t pitchBytes);

    void BuildAlphaCopy(SDL_Surface* surface);
    void BuildRgbCopy(SDL_Surface* surface);

    SDL_Texture* GetSdlTexture() const { return mTexture; }
    const std::string& GetLoadedPath() const { return mLoadedPath; }
    const std::string& GetMaskPath() const { return mMaskPath; }
    bool HasAlphaCopy() const { return !mAlphaCopy.empty(); }
    // Loaded from a picture without a single see-through pixel: drawn at full strength,
    // it needs no blending.
    bool IsOpaque() const { return mOpaque; }
    // The copies kept at the sizes the software renderer draws the texture at.
    const TScaledCopies& GetScaledCopies() const { return mScaledCopies; }

private:
    void TakeTexture(SDL_Texture* texture);

    std::vector<uint8_t> mRgbCopy;
    std::vector<uint8_t> mAlphaCopy;
    SDL_Texture* mTexture = nullptr;
    std::string mLoadedPath;
    std::string mMaskPath;
    std::string mRequestedName;
    void* mLockedPixels = nullptr;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    bool mOpaque = false;
    TScaledCopies mScaledCopies;
};

// A new uncached texture (see TTexture::CreateBlank); empty when SDL refuses.
TTextureHandle CreateBlankTexture(int32_t width, int32_t height, int32_t access,
                                  uint32_t format = SDL_PIXELFORMAT_RGB888);
// A new uncached static texture of the surface; empty when SDL refuses.
TTextureHandle CreateTextureFromSurface(SDL_Surface* surface);

// A colour or alpha factor 0..1 as the modulation byte a draw gives SDL: truncated toward
// zero, clamped.
uint8_t ModulationByte(float value);

// Whether the caller runs on the thread that may make textures (the main thread).
bool IsTextureThread();

// At shutdown: one trace line per entry of the unfreed-texture list (which stays empty).
void ReportUnfreedTextures();
