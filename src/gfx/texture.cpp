/*
 * Loads pictures into SDL textures, draws them and shares them through counted handles. A TTexture
 * starts empty and is filled once, by Load, LoadWithMask, CreateBlank or CreateFromSurface; each
 * refuses when a texture is already held or the call is off the main thread. Loading can also keep
 * alpha and colour bytes in ordinary memory, so AlphaAt and RgbAt answer without reading the
 * texture back. Draw splits the matrix into position and scale, sets the blend state and tries the
 * scaled copies before the general copy. Code that changes the pixels must clear those scaled
 * copies.
 */
#include "gfx/texture.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "core/file_layer.h"
#include "core/global_context.h"
#include "core/log.h"
#include "core/renderer.h"
#include "data/string_utils.h"
#include "gfx/draw_params.h"
#include "gfx/image_file.h"
#include "platform/render_copy.h"
#include "platform/window_frame.h"

// When false, Load keeps no alpha bytes, so AlphaAt answers 0 for such textures and hit tests with
// a positive threshold miss. Textures merged from colour and mask keep their bytes regardless.
bool TextureAlphaCopy = true;

namespace {

// Static initialisation runs on the main thread, before any other thread exists.
const std::thread::id gTextureThread = std::this_thread::get_id();

// The raw pixel value at (x, y): a palette index for indexed formats (packed ones
// included), otherwise the value that SDL_GetRGBA decodes. The caller locks the surface.
uint32_t SurfacePixelValue(const SDL_Surface* surface, int x, int y) {
    const SDL_PixelFormat* format = surface->format;
    // Rows are stepped by the pitch, not by width times pixel size, because a surface may pad its
    // rows.
    const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
    const int bits = format->BitsPerPixel;
    if (bits < 8) {
        const int perByte = 8 / bits;
        const uint8_t byte = row[x / perByte];
        const int slot = x % perByte;
        const bool msbFirst = SDL_PIXELORDER(format->format) != SDL_BITMAPORDER_4321;
        // With 4 bits and x = 3, the pixel is in byte 1, slot 1: the shift is 0 when the first
        // pixel sits in the high bits and 4 when it sits in the low ones.
        const int shift = msbFirst ? (8 - bits * (slot + 1)) : bits * slot;
        return (byte >> shift) & ((1u << bits) - 1u);
    }
    const uint8_t* p = row + static_cast<ptrdiff_t>(x) * format->BytesPerPixel;
    switch (format->BytesPerPixel) {
        case 1:
            return p[0];
        case 2: {
            uint16_t v = 0;
            // Copying the bytes avoids a 16-bit read through a pointer that may not be aligned for
            // it.
            SDL_memcpy(&v, p, 2);
            return v;
        }
        case 3:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
            return (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
#else
            // No integer type is 3 bytes wide, so the value is built by hand in the host's byte
            // order: bytes 11 22 33 (hex) give 0x332211 here.
            return p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
#endif
        default: {
            uint32_t v = 0;
            SDL_memcpy(&v, p, 4);
            return v;
        }
    }
}

// Formats whose pixels this walk can address: indexed or packed, 1 to 4 bytes.
bool IsWalkable(const SDL_Surface* surface) {
    if (surface == nullptr || surface->format == nullptr || surface->pixels == nullptr) return false;
    const uint32_t f = surface->format->format;
    // FOURCC formats, such as the YUV ones, hold no single value per pixel that could be fetched
    // by x and y.
    if (SDL_ISPIXELFORMAT_FOURCC(f)) return false;
    return surface->format->BytesPerPixel >= 1 && surface->format->BytesPerPixel <= 4;
}

bool HasDot(const std::string& text) { return text.find('.') != std::string::npos; }

// Every pixel fully opaque (a surface without an alpha channel always is). An alpha copy
// made of the surface already holds every pixel's alpha, and spares a second walk.
bool IsOpaqueSurface(SDL_Surface* surface, const std::vector<uint8_t>& alphaCopy) {
    // Answering false when the pixels can't be read costs only speed, since the picture is then
    // drawn blended.
    if (!IsWalkable(surface)) return false;
    // A palette surface has no alpha mask either, but its colours can carry alpha, so it must go
    // on to the pixel test.
    if (surface->format->Amask == 0 && surface->format->palette == nullptr) return true;
    // A matching size shows that the copy was made for this surface; with copies switched off it
    // is empty and the surface is walked instead.
    if (surface->w > 0 && surface->h > 0 &&
        alphaCopy.size() == static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h)) {
        return std::all_of(alphaCopy.begin(), alphaCopy.end(), [](uint8_t a) { return a == 0xFF; });
    }
    if (SDL_LockSurface(surface) != 0) return false;
    bool opaque = true;
    // The flag in the loop condition ends the outer loop too, as the break leaves only the current
    // row.
    for (int y = 0; y < surface->h && opaque; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r = 0, g = 0, b = 0, a = 0;
            SDL_GetRGBA(SurfacePixelValue(surface, x, y), surface->format, &r, &g, &b, &a);
            if (a != 0xFF) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

// True means refused and logged, so callers return false on it.
bool RefuseOffThread(const char* what, const std::string& name) {
    if (IsTextureThread()) return false;
    LogPrintf(GetLog(), "texture %s refused off the main thread: %s", what, name.c_str());
    return true;
}

}  // namespace

// Maps 0 .. 1 to 0 .. 255, cutting off the fraction: 0.5 gives 127.5 and so 127. Values outside
// the range are clamped before the cast, which would be undefined for them.
uint8_t ModulationByte(float value) {
    const float v = value * 255.0f;
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(v);
}

bool IsTextureThread() { return std::this_thread::get_id() == gTextureThread; }

// ---- TTextureHandle -------------------------------------------------------------------

TTextureHandle::TTextureHandle(TTexture* texture) : mTexture(texture) {
    // The count starts at 1 for this handle. A null texture gets no count, so the other methods
    // check mTexture before they touch it.
    if (mTexture != nullptr) mCount.Reset(new int32_t(1));
}

TTextureHandle::TTextureHandle(const TTextureHandle& other) : mTexture(other.mTexture) {
    if (mTexture != nullptr) {
        mCount.Assign(other.mCount);
        // Both handles now point at one shared count, so whichever is reset last deletes the
        // texture.
        ++*mCount.UseBox();
    }
}

TTextureHandle& TTextureHandle::operator=(const TTextureHandle& other) {
    // Covers self-assignment and handles that already share the texture. Without it, Reset could
    // delete the texture that is about to be copied.
    if (other.mTexture == mTexture) return *this;
    Reset();
    mTexture = other.mTexture;
    if (mTexture != nullptr) {
        mCount.Assign(other.mCount);
        ++*mCount.UseBox();
    }
    return *this;
}

TTextureHandle::~TTextureHandle() { Reset(); }

void TTextureHandle::Reset() {
    if (mTexture == nullptr) return;
    TTexture* texture = mTexture;
    int32_t* use = mCount.UseBox();
    // The handle is emptied before the texture is deleted, so nothing that runs during the
    // deletion finds a dangling pointer in it.
    mTexture = nullptr;
    // The count is lowered and judged while `use` is still valid, before mCount gives up its hold
    // below.
    const bool last = use != nullptr && --*use == 0;
    mCount.Release();
    mCount.Drop();
    if (last) delete texture;
}

// Gives the handle a TTexture that holds no SDL texture yet, the state in which the load and
// create methods accept work.
void TTextureHandle::CreateEmpty() { Reset(new TTexture()); }

// ---- TTexture -------------------------------------------------------------------------

TTexture::~TTexture() {
    if (mTexture != nullptr) FrameDestroyTexture(mTexture);
}

// Colour, blend mode and alpha are stored on the SDL texture itself, and several images may share
// it, so all of them are set again for each draw. Blend modes not listed in the switch draw
// unblended.
void TTexture::ApplyDrawState(float, float, const TDrawParams& params) {
    if (mTexture == nullptr) return;
    SDL_SetTextureColorMod(mTexture, ModulationByte(params.red), ModulationByte(params.green),
                           ModulationByte(params.blue));
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    switch (params.blendMode) {
        case kBlendAlpha:
            // An opaque picture drawn at full strength looks the same unblended, and the
            // software renderer copies it several times faster.
            if (!mOpaque || ModulationByte(params.alpha) != 0xFF) mode = SDL_BLENDMODE_BLEND;
            break;
        case kBlendAdd:
            mode = SDL_BLENDMODE_ADD;
            break;
        case kBlendModulate:
            mode = SDL_BLENDMODE_MOD;
            break;
        default:
            break;
    }
    SDL_SetTextureBlendMode(mTexture, mode);
    SDL_SetTextureAlphaMod(mTexture, ModulationByte(params.alpha));
}

void TTexture::Draw(const TDrawParams& params) {
    // Written as a negated comparison so that a NaN alpha is skipped as well as zero and negative
    // ones.
    if (mTexture == nullptr || !(params.alpha > 0.0f)) return;
    SDL_Renderer* renderer = GetSdlRenderer();
    if (renderer == nullptr) return;
    const TMatrix3& m = params.matrix;
    // Points are row vectors here, so the translation sits in the third row.
    const float dstX = m.m[2][0];
    const float dstY = m.m[2][1];
    // Scale is the length of a matrix row: (3, 4, 0) gives 5. A length carries no sign, so
    // mirroring comes from the flip flags alone.
    const float scaleX = std::sqrt(m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1] + m.m[0][2] * m.m[0][2]);
    const float scaleY = std::sqrt(m.m[1][0] * m.m[1][0] + m.m[1][1] * m.m[1][1] + m.m[1][2] * m.m[1][2]);
    float sx = 0.0f;
    float sy = 0.0f;
    float sw = static_cast<float>(mWidth);
    float sh = static_cast<float>(mHeight);
    // Without this flag the source fields are ignored and the whole texture is drawn.
    if ((params.flags & kDrawUseSource) != 0) {
        sx = params.srcX;
        sy = params.srcY;
        sw = params.srcW;
        sh = params.srcH;
    }
    int flip = 0;
    // The bits 1 and 2 are the values of SDL_FLIP_HORIZONTAL and SDL_FLIP_VERTICAL.
    if ((params.flags & kDrawFlipH) != 0) flip |= 1;
    if ((params.flags & kDrawFlipV) != 0) flip |= 2;
    float cx = 0.0f;
    float cy = 0.0f;
    if ((params.flags & kDrawUseCenter) != 0) {
        cx = params.centerX;
        cy = params.centerY;
    }
    // Must come before both ways of drawing below, as the state belongs to the texture that they
    // are given.
    ApplyDrawState(dstX, dstY, params);
    // The scaled copies are given neither angle nor flip, so only upright, unflipped draws may use
    // them. When they answer false, the general copy below does the work.
    if (params.angle == 0.0f && flip == 0 &&
        mScaledCopies.Draw(renderer, mTexture, sx, sy, sw, sh, dstX, dstY, scaleX, scaleY)) {
        return;
    }
    RenderCopyExFloat(renderer, mTexture, sx, sy, sw, sh, dstX, dstY, scaleX, scaleY,
                      static_cast<double>(params.angle), cx, cy, flip);
}

// The handle comes by value, so this gives up only the copy made for the call; the caller's own
// handle keeps its reference.
void TTexture::ReleaseHandleCopy(TTextureHandle handle) { handle.Reset(); }

bool TTexture::Lock(void** pixels, int32_t* pitch) {
    if (mTexture == nullptr) return false;
    void* locked = nullptr;
    int pitchBytes = 0;
    if (FrameLockTexture(mTexture, nullptr, &locked, &pitchBytes) != 0 || locked == nullptr) return false;
    // Remembered as the sign of an open lock; Unlock does nothing without it.
    mLockedPixels = locked;
    if (pixels != nullptr) *pixels = locked;
    // The pitch is handed out in 4-byte pixels, not bytes: 1024 bytes become 256.
    if (pitch != nullptr) *pitch = pitchBytes / 4;
    return true;
}

void TTexture::Unlock() {
    if (mLockedPixels == nullptr) return;
    mLockedPixels = nullptr;
    FrameUnlockTexture(mTexture);
    // The caller may have written new pixels, so copies scaled from the old ones must go.
    mScaledCopies.Clear();
}

bool TTexture::QueryFlag(int32_t) const { return false; }

uint8_t TTexture::AlphaAt(int32_t x, int32_t y) const {
    // The index is computed in 64 bits so that large coordinates can't overflow. Only the index is
    // checked, not x by itself: in a texture 100 wide, (100, 0) reads the pixel (0, 1). Callers
    // therefore check x against the width first, as StaticImage::HitTestAlpha does.
    const int64_t index = static_cast<int64_t>(x) + static_cast<int64_t>(y) * mWidth;
    if (index < 0 || index >= static_cast<int64_t>(mAlphaCopy.size())) return 0;
    return mAlphaCopy[static_cast<size_t>(index)];
}

bool TTexture::RgbAt(int32_t x, int32_t y, uint8_t out[3]) const {
    const int64_t index = static_cast<int64_t>(x) + static_cast<int64_t>(y) * mWidth;
    // The whole triple must lie inside the copy. With no colour copy the size is 0, so this fails
    // and `out` stays untouched.
    if (index < 0 || (index + 1) * 3 > static_cast<int64_t>(mRgbCopy.size())) return false;
    const size_t at = static_cast<size_t>(index) * 3;
    out[0] = mRgbCopy[at];
    out[1] = mRgbCopy[at + 1];
    out[2] = mRgbCopy[at + 2];
    return true;
}

void TTexture::EmptyHook(int32_t, int32_t, int32_t) {}

// From here on the TTexture owns the SDL texture and its destructor frees it. The old scaled
// copies go first, since they belong to another picture.
void TTexture::TakeTexture(SDL_Texture* texture) {
    mScaledCopies.Clear();
    mTexture = texture;
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    // The sizes start at 0, so a failed query leaves an empty texture size rather than stray
    // values.
    mWidth = static_cast<uint32_t>(w > 0 ? w : 0);
    mHeight = static_cast<uint32_t>(h > 0 ? h : 0);
}

void TTexture::BuildAlphaCopy(SDL_Surface* surface) {
    if (!IsWalkable(surface) || surface->w <= 0 || surface->h <= 0) return;
    const size_t w = static_cast<size_t>(surface->w);
    mAlphaCopy.assign(w * static_cast<size_t>(surface->h), 0);
    if (SDL_LockSurface(surface) != 0) return;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r = 0, g = 0, b = 0, a = 0;
            SDL_GetRGBA(SurfacePixelValue(surface, x, y), surface->format, &r, &g, &b, &a);
            // The bytes are stored row by row without padding, the layout that AlphaAt expects:
            // (2, 1) in a surface 10 wide goes to index 12.
            mAlphaCopy[static_cast<size_t>(y) * w + static_cast<size_t>(x)] = a;
        }
    }
    SDL_UnlockSurface(surface);
}

void TTexture::BuildRgbCopy(SDL_Surface* surface) {
    if (!IsWalkable(surface) || surface->w <= 0 || surface->h <= 0) return;
    const size_t w = static_cast<size_t>(surface->w);
    mRgbCopy.assign(w * static_cast<size_t>(surface->h) * 3, 0);
    if (SDL_LockSurface(surface) != 0) return;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(SurfacePixelValue(surface, x, y), surface->format, &r, &g, &b);
            // Three bytes per pixel: (2, 1) in a surface 10 wide starts at (10 + 2) * 3 = 36.
            const size_t at = (static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 3;
            mRgbCopy[at] = r;
            mRgbCopy[at + 1] = g;
            mRgbCopy[at + 2] = b;
        }
    }
    SDL_UnlockSurface(surface);
}

bool TTexture::Load(const std::string& name) {
    // One object takes one texture in its life; a different picture needs a new TTexture.
    if (mTexture != nullptr) return false;
    if (RefuseOffThread("load", name)) return false;
    SDL_Renderer* renderer = GetSdlRenderer();
    if (renderer == nullptr) return false;
    // The name came from a data file: the file layer refuses (and logs) one that would
    // leave the asset tree before any candidate is tried.
    if (ResolvePath(name).empty()) return false;

    // Below "assets/", then by its file name in the save folder; every candidate opens
    // through the file layer. A candidate with an extension is tried as written; one
    // without gets ".png", then ".jpg".
    const std::string candidates[] = {"assets/" + name, "user:" + PathFileName(name, false)};
    SDL_Surface* surface = nullptr;
    std::string opened;
    for (const std::string& candidate : candidates) {
        const bool hasExtension = HasDot(candidate);
        const int tries = hasExtension ? 1 : 2;
        for (int t = 0; t < tries && surface == nullptr; ++t) {
            // For "gui/button" the order is assets/gui/button.png, assets/gui/button.jpg,
            // user:button.png, user:button.jpg.
            const std::string path = candidate + (hasExtension ? "" : t == 0 ? ".png" : ".jpg");
            // A file that exists but yields no surface does not end the search; the next extension
            // or folder is still tried.
            if (FileExists(path)) surface = LoadImageFile(path);
            if (surface != nullptr) opened = ResolvePath(path);
        }
        if (surface != nullptr) break;
    }
    if (surface == nullptr) return false;

    // The copies are made while the surface still exists, and the alpha copy comes before the
    // opacity test, which reuses it.
    if (TextureAlphaCopy) BuildAlphaCopy(surface);
    if (gGlobalContext.textureOption) BuildRgbCopy(surface);
    const bool opaque = IsOpaqueSurface(surface, mAlphaCopy);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
        // Dropping the copies leaves the object without data for a texture it doesn't have, and a
        // later Load can start afresh.
        mAlphaCopy.clear();
        mRgbCopy.clear();
        return false;
    }
    TakeTexture(texture);
    mOpaque = opaque;
    mLoadedPath = opened;
    mRequestedName = name;
    return true;
}

bool TTexture::LoadWithMask(const std::string& colourName, const std::string& maskName, bool requireBoth) {
    if (mTexture != nullptr) return false;
    if (RefuseOffThread("load", colourName)) return false;
    if (GetSdlRenderer() == nullptr) return false;
    // Different default extensions let one bare name stand for both files: "hero" means hero.jpg
    // for the colours and hero.png for the mask.
    const std::string colourPath = "assets/" + colourName + (HasDot(colourName) ? "" : ".jpg");
    const std::string maskPath = "assets/" + maskName + (HasDot(maskName) ? "" : ".png");
    // Happens when the same name with an extension is passed twice; one file can't serve as a
    // pair.
    if (colourPath == maskPath) return false;
    // Names from data files: the file layer refuses (and logs) one that leaves the tree.
    if (ResolvePath(colourPath).empty() || ResolvePath(maskPath).empty()) return false;

    SDL_Surface* colour = nullptr;
    SDL_Surface* mask = nullptr;
    const bool colourExists = FileExists(colourPath);
    const bool maskExists = FileExists(maskPath);
    // Both files are read when both exist, and the mask alone when that is allowed. The last
    // branch tries both even though a file was not found, and leaves the verdict to the check that
    // follows.
    if (colourExists && maskExists) {
        colour = LoadImageFile(colourPath);
        mask = LoadImageFile(maskPath);
    } else if (!requireBoth && maskExists) {
        mask = LoadImageFile(maskPath);
    } else {
        colour = LoadImageFile(colourPath);
        mask = LoadImageFile(maskPath);
    }
    // The mask is needed in every case; requireBoth adds the colour picture to the conditions.
    // Whichever surface did load is freed before leaving.
    if ((requireBoth && (colour == nullptr || mask == nullptr)) || mask == nullptr) {
        if (colour != nullptr) SDL_FreeSurface(colour);
        if (mask != nullptr) SDL_FreeSurface(mask);
        return false;
    }
    SDL_Texture* texture = MergeColourAndMask(colour, mask);
    // The merge has written the pixels into the texture, so both surfaces can go whether it
    // succeeded or not.
    if (colour != nullptr) SDL_FreeSurface(colour);
    SDL_FreeSurface(mask);
    if (texture == nullptr) {
        mAlphaCopy.clear();
        return false;
    }
    TakeTexture(texture);
    mLoadedPath = colourPath;
    mRequestedName = colourName;
    mMaskPath = maskPath;
    return true;
}

SDL_Texture* TTexture::MergeColourAndMask(SDL_Surface* colour, SDL_Surface* mask) {
    SDL_Renderer* renderer = GetSdlRenderer();
    if (renderer == nullptr || !IsWalkable(mask) || mask->w <= 0 || mask->h <= 0) return nullptr;
    // One pair of coordinates reads both pictures, so their sizes must be equal.
    if (colour != nullptr && (colour->w != mask->w || colour->h != mask->h)) return nullptr;
    if (colour != nullptr && !IsWalkable(colour)) return nullptr;

    // Streaming access is what allows the texture to be locked and written directly.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, mask->w, mask->h);
    if (texture == nullptr) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (FrameLockTexture(texture, nullptr, &pixels, &pitch) != 0 || pixels == nullptr) {
        FrameDestroyTexture(texture);
        return nullptr;
    }
    SDL_PixelFormat* argb = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
    if (argb == nullptr) {
        // The texture is not yet owned by this object, so each failure path here has to unlock and
        // destroy it itself.
        FrameUnlockTexture(texture);
        FrameDestroyTexture(texture);
        return nullptr;
    }
    const size_t width = static_cast<size_t>(mask->w);
    mAlphaCopy.assign(width * static_cast<size_t>(mask->h), 0);
    if (colour != nullptr) SDL_LockSurface(colour);
    SDL_LockSurface(mask);

    // Without a colour picture these stay white, giving a white shape with the mask's
    // transparency. They and the mask values live outside the loops because a palette index out of
    // range reuses the last ones.
    Uint8 r = 255, g = 255, b = 255;
    Uint8 maskValue = 0;
    Uint8 hitAlpha = 0;
    const SDL_Palette* palette = mask->format->palette;
    // Columns are the outer loop, so the previous pixel is the one above, or the bottom of the
    // column to the left. Swapping the loops would change what an out-of-range index shows.
    for (int x = 0; x < mask->w; ++x) {
        for (int y = 0; y < mask->h; ++y) {
            if (colour != nullptr) SDL_GetRGB(SurfacePixelValue(colour, x, y), colour->format, &r, &g, &b);
            const uint32_t value = SurfacePixelValue(mask, x, y);
            if (palette != nullptr) {
                // An index outside the palette keeps the previous pixel's values.
                if (value < static_cast<uint32_t>(palette->ncolors)) {
                    maskValue = palette->colors[value].r;
                    hitAlpha = maskValue;
                }
            } else {
                Uint8 mr = 0, mg = 0, mb = 0, ma = 0;
                SDL_GetRGBA(value, mask->format, &mr, &mg, &mb, &ma);
                // Red decides what is seen, while the mask's own alpha decides what is hit. A
                // black mask pixel with alpha 255 is therefore invisible yet still counts in
                // AlphaAt.
                maskValue = mr;
                hitAlpha = ma;
            }
            // The pitch is in bytes, so the row is found through a byte pointer before it is
            // treated as 32-bit pixels.
            uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch);
            row[x] = SDL_MapRGBA(argb, r, g, b, maskValue);
            mAlphaCopy[static_cast<size_t>(y) * width + static_cast<size_t>(x)] = hitAlpha;
        }
    }

    SDL_UnlockSurface(mask);
    if (colour != nullptr) SDL_UnlockSurface(colour);
    FrameUnlockTexture(texture);
    SDL_FreeFormat(argb);
    return texture;
}

bool TTexture::CreateBlank(int32_t width, int32_t height, int32_t access, uint32_t format) {
    if (mTexture != nullptr) return false;
    if (RefuseOffThread("creation", "blank")) return false;
    SDL_Renderer* renderer = GetSdlRenderer();
    if (renderer == nullptr) return false;
    // An access of 1 means streaming and 2 a render target; other values give a static texture.
    int sdlAccess = SDL_TEXTUREACCESS_STATIC;
    if (access == 1) sdlAccess = SDL_TEXTUREACCESS_STREAMING;
    if (access == 2) sdlAccess = SDL_TEXTUREACCESS_TARGET;
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, sdlAccess, width, height);
    if (texture == nullptr) return false;
    TakeTexture(texture);
    return true;
}

// The surface remains the caller's to free. No alpha copy is built, so AlphaAt answers 0 for a
// texture made this way.
bool TTexture::CreateFromSurface(SDL_Surface* surface) {
    if (mTexture != nullptr || surface == nullptr) return false;
    if (RefuseOffThread("creation", "surface")) return false;
    SDL_Renderer* renderer = GetSdlRenderer();
    if (renderer == nullptr) return false;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture == nullptr) return false;
    TakeTexture(texture);
    return true;
}

bool TTexture::UpdateRegion(const SDL_Rect* rect, const void* pixels, int32_t pitchBytes) {
    if (mTexture == nullptr || pixels == nullptr) return false;
    // Scaled copies made before the update would go on showing the old pixels.
    mScaledCopies.Clear();
    return FrameUpdateTexture(mTexture, rect, pixels, pitchBytes) == 0;
}

TTextureHandle CreateBlankTexture(int32_t width, int32_t height, int32_t access, uint32_t format) {
    TTextureHandle handle;
    handle.CreateEmpty();
    // On failure the reset deletes the empty TTexture, so the caller gets a null handle and not
    // one to a texture without pixels.
    if (!handle->CreateBlank(width, height, access, format)) handle.Reset();
    return handle;
}

TTextureHandle CreateTextureFromSurface(SDL_Surface* surface) {
    TTextureHandle handle;
    handle.CreateEmpty();
    // As with a blank texture, failure comes back as a null handle, which is what
    // StaticImage::SetTextureFromSurface tests.
    if (!handle->CreateFromSurface(surface)) handle.Reset();
    return handle;
}

void ReportUnfreedTextures() {
    static const std::vector<std::pair<std::string, int32_t>> unfreed;
    for (const auto& [name, count] : unfreed) {
        LogDebug(GetLog(), "UnFree texture %s count %d", name.c_str(), count);
    }
}
