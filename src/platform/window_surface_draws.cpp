#include "platform/window_frame.h"
#include "platform/window_frame_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/turned_blit.h"

namespace window_frame_detail {

// A scratch target of the format and at least the size, kept from draw to draw.
SDL_Texture* Scratch(SDL_Renderer* renderer, Uint32 format, int w, int h) {
    TFrame& frame = Frame();
    if (frame.scratch != nullptr && frame.scratchRenderer == renderer && frame.scratchFormat == format &&
        frame.scratchW >= w && frame.scratchH >= h) {
        return frame.scratch;
    }
    const int newW = std::max(w, frame.scratchRenderer == renderer ? frame.scratchW : 0);
    const int newH = std::max(h, frame.scratchRenderer == renderer ? frame.scratchH : 0);
    if (frame.scratch != nullptr) SDL_DestroyTexture(frame.scratch);
    frame.scratch = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, newW, newH);
    frame.scratchRenderer = frame.scratch != nullptr ? renderer : nullptr;
    frame.scratchFormat = format;
    frame.scratchW = frame.scratch != nullptr ? newW : 0;
    frame.scratchH = frame.scratch != nullptr ? newH : 0;
    return frame.scratch;
}

// The surface SDL's software renderer draws the window into, when its pixels are in a
// format BlendOntoWindow writes (else none).
SDL_Surface* WindowSurface(SDL_Renderer* renderer) {
    if (SDL_GetRenderTarget(renderer) != nullptr) return nullptr;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr || surface->pixels == nullptr || SDL_MUSTLOCK(surface) ||
        (surface->format->format != SDL_PIXELFORMAT_ARGB8888 && surface->format->format != SDL_PIXELFORMAT_RGB888)) {
        return nullptr;
    }
    return surface;
}

// Blends pixels (ARGB, the region's size) onto the window's surface in the region, as SDL's
// software renderer blends a textured triangle or a modulated copy (BlendRow: each channel
// times the modulation's, the colour premultiplied by its alpha, then added to what lies
// under it times the alpha left, each divided by 255 and truncated). A transparent pixel
// changes nothing.
void BlendOntoWindow(SDL_Surface* surface, const uint32_t* pixels, const TPixels& region, SDL_Color modulation) {
    const bool alpha = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    const int w = region.x1 - region.x0;
    for (int y = region.y0; y < region.y1; ++y) {
        uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                    static_cast<ptrdiff_t>(y) * surface->pitch) + region.x0;
        BlendRow(out, pixels + static_cast<ptrdiff_t>(y - region.y0) * w, w, modulation, alpha);
    }
}

// The pixels of the textures that turned pictures and faded copies are drawn from in memory,
// read back once and kept while the texture's pixels stay the same (its generation); a
// destroyed texture's copy goes with it.
struct TTexelCopy {
    SDL_Renderer* renderer = nullptr;
    uint64_t generation = 0;
    int w = 0;
    int h = 0;
    std::vector<uint32_t> pixels;
};

struct TTexelCopies {
    std::unordered_map<SDL_Texture*, TTexelCopy> copies;
    size_t texels = 0;  // of all the copies
};

TTexelCopies& TexelCopies() {
    static TTexelCopies* const copies = new TTexelCopies;  // never destroyed, as the frame
    return *copies;
}

void ForgetTexels(SDL_Texture* texture) {
    TTexelCopies& kept = TexelCopies();
    const auto found = kept.copies.find(texture);
    if (found == kept.copies.end()) return;
    kept.texels -= found->second.pixels.size();
    kept.copies.erase(found);
}

void ForgetAllTexels() {
    TTexelCopies& kept = TexelCopies();
    kept.copies.clear();
    kept.texels = 0;
}

// The texture's pixels as ARGB, read back through the scratch target (an unblended,
// unmodulated copy of the texture's own format, which SDL copies as it is); none for a
// texture too large to keep or one that does not read back.
const TTexelCopy* TexelsOf(SDL_Renderer* renderer, SDL_Texture* texture) {
    constexpr int64_t kMaxTexels = int64_t{1} << 21;      // one texture's, 8 MB
    constexpr size_t kMaxKeptTexels = size_t{1} << 23;    // all textures', 32 MB
    TTexelCopies& kept = TexelCopies();
    const uint64_t generation = Generation(texture);
    const auto found = kept.copies.find(texture);
    if (found != kept.copies.end() && found->second.renderer == renderer && found->second.generation == generation) {
        return &found->second;
    }
    ForgetTexels(texture);
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    int w = 0;
    int h = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &w, &h) != 0 || w <= 0 || h <= 0 ||
        static_cast<int64_t>(w) * h > kMaxTexels) {
        return nullptr;
    }
    if (kept.texels + static_cast<size_t>(w) * static_cast<size_t>(h) > kMaxKeptTexels) ForgetAllTexels();
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_Texture* scratch = Scratch(renderer, format, w, h);
    if (scratch == nullptr || SDL_SetRenderTarget(renderer, scratch) != 0) return nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Color mod{255, 255, 255, 255};
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &mod.r, &mod.g, &mod.b);
    SDL_GetTextureAlphaMod(texture, &mod.a);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    TTexelCopy copy;
    copy.renderer = renderer;
    copy.generation = generation;
    copy.w = w;
    copy.h = h;
    copy.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    const SDL_Rect all{0, 0, w, h};
    const bool read = SDL_RenderCopy(renderer, texture, &all, &all) == 0 &&
                      SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_ARGB8888, copy.pixels.data(), w * 4) == 0;
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(texture, mod.a);
    SDL_SetRenderTarget(renderer, target);
    if (!read) return nullptr;
    kept.texels += copy.pixels.size();
    return &(kept.copies[texture] = std::move(copy));
}

// The modulated copies blended onto the window's surface, and the generation each texture's
// pixels were last asked for at, by a faded copy or a turned picture: a texture's pixels are
// read back (TexelsOf) once they were asked for twice at the same generation, so that one
// whose pixels change every frame (a movie) is never read.
struct TFadedCopies {
    std::unordered_map<SDL_Texture*, std::pair<SDL_Renderer*, uint64_t>> asked;
    uint64_t copies = 0;
    std::vector<uint32_t> gathered;  // a copy's pixels in the region's rows
};

TFadedCopies& FadedCopies() {
    // Never destroyed, as the frame (textures are destroyed at exit after this file's statics).
    static TFadedCopies* const kept = new TFadedCopies;
    return *kept;
}

void ForgetReadBack(SDL_Texture* texture) { FadedCopies().asked.erase(texture); }

void ForgetReadBacks() { FadedCopies().asked.clear(); }

// The pixels of the draw's texture as they are now (the draw's generation); none yet, or
// none to be had. Leaves the target, the texture's modulation and blend mode as they were.
const TTexelCopy* ReadBack(SDL_Renderer* renderer, const TDraw& draw) {
    const TTexelCopies& kept = TexelCopies();
    const auto found = kept.copies.find(draw.texture);
    if (found != kept.copies.end() && found->second.renderer == renderer &&
        found->second.generation == draw.generation) {
        return found->second.w == draw.textureW && found->second.h == draw.textureH ? &found->second : nullptr;
    }
    std::pair<SDL_Renderer*, uint64_t>& asked = FadedCopies().asked[draw.texture];
    if (asked.first != renderer || asked.second != draw.generation) {
        asked = {renderer, draw.generation};
        return nullptr;
    }
    const TTexelCopy* texels = TexelsOf(renderer, draw.texture);
    if (texels == nullptr || texels->w != draw.textureW || texels->h != draw.textureH) return nullptr;
    return texels;
}

// A blended turned picture of one colour drawn in memory straight onto the window's surface
// (turned_blit.h): each triangle's rows sampled from the texture's kept pixels and blended
// as SDL's triangles blend, one triangle after the other as SDL draws them. False, having
// drawn nothing, where SDL would not draw it by its triangle code (a triangle pair it takes
// for an upright copy, texture coordinates out of range, places far enough off to overflow
// its sums), or the texture's pixels are not at hand.
bool TurnedInMemory(SDL_Renderer* renderer, const TList& list, const TDraw& draw, const TState& state,
                    SDL_Surface* surface, const TPixels& region, SDL_Color colour) {
    const size_t count = draw.indexCount > 0 ? draw.indexCount : draw.vertexCount;
    if (count % 3 != 0) return false;
    const SDL_Vertex* vertices = list.vertices.data() + draw.firstVertex;
    for (size_t i = 0; i < draw.vertexCount; ++i) {
        const SDL_FPoint& uv = vertices[i].tex_coord;
        if (!(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f)) return false;
    }
    const TTexelCopy* texels = ReadBack(renderer, draw);
    if (texels == nullptr) return false;
    std::vector<TTexelVertex>& triangles = Frame().turnedTriangles;
    triangles.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const SDL_Vertex& v = vertices[draw.indexCount > 0 ? list.indices[draw.firstIndex + i] : static_cast<int>(i)];
        triangles[i] = TTexelVertex{static_cast<int>(v.position.x * state.scaleX) + state.viewport.x,
                                    static_cast<int>(v.position.y * state.scaleY) + state.viewport.y,
                                    static_cast<int>(v.tex_coord.x * static_cast<float>(texels->w)),
                                    static_cast<int>(v.tex_coord.y * static_cast<float>(texels->h))};
    }
    for (size_t i = 0; i < count; i += 3) {
        // SDL copies two triangles that make an upright rectangle as a rectangle; such a
        // pair has a right angle along the axes.
        const SDL_FPoint* p[3];
        for (size_t k = 0; k < 3; ++k) {
            p[k] = &vertices[draw.indexCount > 0 ? list.indices[draw.firstIndex + i + k] : static_cast<int>(i + k)].position;
        }
        const bool sameX = p[0]->x == p[1]->x || p[1]->x == p[2]->x || p[0]->x == p[2]->x;
        const bool sameY = p[0]->y == p[1]->y || p[1]->y == p[2]->y || p[0]->y == p[2]->y;
        if ((sameX && sameY) || !TexelTriangleFits(&triangles[i])) return false;
    }
    // The window's surface gets what SDL queued for it first.
    SDL_RenderFlush(renderer);
    const SDL_Rect clip{region.x0, region.y0, region.x1 - region.x0, region.y1 - region.y0};
    const TTexels source{texels->pixels.data(), texels->w, texels->h};
    const bool alpha = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    for (size_t i = 0; i < count; i += 3) {
        BlendTexelTriangle(source, &triangles[i], clip, surface->pixels, surface->pitch, colour, alpha);
    }
    return true;
}

// SDL's software renderer draws a textured triangle that blends, or whose vertices modulate
// it, pixel by pixel through its slowest generic path, several times the cost of an upright
// blended copy. Its fast path copies the nearest texel unblended into a target of the
// texture's own format: so the triangles go that way into a scratch target, cleared to
// transparent, and the scratch is then blended onto the frame as an upright copy with the
// vertices' colour as its modulation. The pixels land where they would have: the vertices
// keep their fractions of a pixel (SDL places them finer than whole pixels) and move by
// whole pixels only, and the scratch is placed by whole pixels. SDL's modulated copy blends
// by the same sums as its triangle code; its plain blended copy rounds otherwise. So a
// blended draw of one colour (a swaying flower, the turning sails, the faded rays) is
// blended onto the window's surface here by the sums of SDL's triangle code
// (BlendOntoWindow), and an added one of a colour that modulates (or any, where the
// window's surface is not at hand) from the scratch by SDL's modulated copy. A blended
// draw whose texture's pixels are kept in memory skips the scratch: it is drawn straight
// onto the window's surface (TurnedInMemory). False: the draw goes to SDL as it is.
bool TwoPassGeometry(SDL_Renderer* renderer, const TList& list, const TDraw& draw, const TState& state) {
    constexpr size_t kMaxVertices = 64;
    if (draw.texture == nullptr || draw.vertexCount < 3 || draw.vertexCount > kMaxVertices ||
        (draw.blend != SDL_BLENDMODE_BLEND && draw.blend != SDL_BLENDMODE_ADD)) {
        return false;
    }
    const SDL_Vertex* vertices = list.vertices.data() + draw.firstVertex;
    const SDL_Color colour = vertices[0].color;
    const bool plain = colour.r == 255 && colour.g == 255 && colour.b == 255 && colour.a == 255;
    SDL_Surface* surface = draw.blend == SDL_BLENDMODE_BLEND ? WindowSurface(renderer) : nullptr;
    if (plain && surface == nullptr) return false;
    const int count = static_cast<int>(draw.vertexCount);
    float fx[kMaxVertices];
    float fy[kMaxVertices];
    float leftmost = 0.0f;
    float topmost = 0.0f;
    TPixels box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int i = 0; i < count; ++i) {
        const SDL_Color& c = vertices[i].color;
        if (c.r != colour.r || c.g != colour.g || c.b != colour.b || c.a != colour.a) return false;
        fx[i] = vertices[i].position.x * state.scaleX;
        fy[i] = vertices[i].position.y * state.scaleY;
        if (!(std::fabs(fx[i]) < 1e6f) || !(std::fabs(fy[i]) < 1e6f)) return false;
        leftmost = i == 0 ? fx[i] : std::min(leftmost, fx[i]);
        topmost = i == 0 ? fy[i] : std::min(topmost, fy[i]);
        const int px = static_cast<int>(std::floor(fx[i])) + state.viewport.x;
        const int py = static_cast<int>(std::floor(fy[i])) + state.viewport.y;
        box = TPixels{std::min(box.x0, px), std::min(box.y0, py), std::max(box.x1, px + 2), std::max(box.y1, py + 2)};
    }
    for (size_t i = 0; i < draw.indexCount; ++i) {
        const int at = list.indices[draw.firstIndex + i];
        if (at < 0 || at >= count) return false;
    }
    const TPixels region = Cut(box, Visible(state));
    if (region.Empty()) return true;
    if (surface != nullptr && (region.x0 < 0 || region.y0 < 0 || region.x1 > surface->w || region.y1 > surface->h)) {
        return false;
    }
    if (surface != nullptr && TurnedInMemory(renderer, list, draw, state, surface, region, colour)) return true;
    // The scratch's corner in output pixels. SDL rounds a vertex's place toward zero; moved
    // by whole pixels to the scratch, every vertex keeps its sign, so it rounds to the same
    // place less the move: the corner is the view's where a vertex lies left of (above) it.
    const int originX = leftmost < 0.0f ? state.viewport.x : std::min(region.x0, box.x0);
    const int originY = topmost < 0.0f ? state.viewport.y : std::min(region.y0, box.y0);
    const int w = region.x1 - region.x0;
    const int h = region.y1 - region.y0;
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_QueryTexture(draw.texture, &format, nullptr, nullptr, nullptr) != 0) return false;
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_Texture* scratch = Scratch(renderer, format, region.x1 - originX, region.y1 - originY);
    if (scratch == nullptr || SDL_SetRenderTarget(renderer, scratch) != 0) return false;
    const SDL_Rect inScratch{region.x0 - originX, region.y0 - originY, w, h};
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, &inScratch);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer, &inScratch);
    SDL_Vertex moved[kMaxVertices];
    for (int i = 0; i < count; ++i) {
        moved[i] = vertices[i];
        moved[i].position = SDL_FPoint{fx[i] + static_cast<float>(state.viewport.x - originX),
                                       fy[i] + static_cast<float>(state.viewport.y - originY)};
        moved[i].color = SDL_Color{255, 255, 255, 255};
    }
    SDL_SetTextureBlendMode(draw.texture, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer, draw.texture, moved, count,
                       draw.indexCount > 0 ? list.indices.data() + draw.firstIndex : nullptr,
                       static_cast<int>(draw.indexCount));
    SDL_SetTextureBlendMode(draw.texture, draw.blend);
    if (surface != nullptr) {
        std::vector<uint32_t>& pixels = Frame().scratchPixels;
        pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        const bool read = SDL_RenderReadPixels(renderer, &inScratch, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
        SDL_SetRenderTarget(renderer, target);
        // The window's surface is the one SDL draws the window into; what SDL queued for it
        // was drawn when the target changed.
        if (read) BlendOntoWindow(surface, pixels.data(), region, colour);
        return read;
    }
    SDL_SetRenderTarget(renderer, target);
    SDL_SetTextureBlendMode(scratch, draw.blend);
    SDL_SetTextureColorMod(scratch, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(scratch, colour.a);
    TState flat;
    flat.viewport = SDL_Rect{0, 0, Frame().outputW, Frame().outputH};
    ApplyState(renderer, flat);
    const SDL_Rect at{region.x0, region.y0, w, h};
    SDL_RenderCopy(renderer, scratch, &inScratch, &at);
    return true;
}

// SDL's software renderer blends an upright copy whose colour or alpha is modulated pixel by
// pixel through its generic blitter (for a picture with an alpha channel, any modulation:
// its fast blitters blend unmodulated copies alone), which costs several times a plain
// blended copy: a faded haze, a tinted text, a fading picture. Such a copy at its texture's
// own size in output pixels is blended here onto the window's surface by the same sums
// (BlendOntoWindow), from the texture's pixels read back once, under the draw's view and
// clip, after what SDL still holds for the window is drawn. False: the draw goes to SDL.
bool FadedCopy(SDL_Renderer* renderer, const TDraw& draw, const TState& state) {
    // Smaller copies cost SDL less than their read back pixels would save.
    constexpr int kLeastPixels = 1024;
    constexpr int kLargestSide = 4096;
    if (draw.kind != TKind::Copy || draw.blend != SDL_BLENDMODE_BLEND || draw.degrees != 0.0 ||
        draw.flip != SDL_FLIP_NONE || !draw.hasDst || draw.texture == nullptr) {
        return false;
    }
    const SDL_Color mod = draw.colour;
    if (mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255) return false;
    const int texW = draw.textureW;
    const int texH = draw.textureH;
    if (texW <= 0 || texH <= 0 || texW > kLargestSide || texH > kLargestSide) return false;
    const SDL_Rect src = draw.hasSrc ? draw.src : SDL_Rect{0, 0, texW, texH};
    // A source reaching off the texture is cut by SDL, which then stretches the copy.
    if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > texW || src.y + src.h > texH ||
        src.w * src.h < kLeastPixels) {
        return false;
    }
    if (!(state.scaleX > 0.0f) || !(state.scaleY > 0.0f)) return false;
    // SDL places the copy in output pixels by truncating its scaled place and size (as
    // Snapped does); a size other than the source's is a stretch, SDL's own path.
    TDraw placed = draw;
    placed.state = state;
    const SDL_Rect at = Snapped(placed);
    if (at.w != src.w || at.h != src.h) return false;
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_QueryTexture(draw.texture, &format, nullptr, nullptr, nullptr) != 0 ||
        (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888)) {
        return false;
    }
    SDL_Surface* surface = WindowSurface(renderer);
    if (surface == nullptr) return false;
    // SDL draws nothing of a copy that misses the view, taken in the draw's own units.
    const SDL_FRect view{0.0f, 0.0f, static_cast<float>(state.viewport.w) / state.scaleX,
                         static_cast<float>(state.viewport.h) / state.scaleY};
    if (SDL_HasIntersectionF(&draw.dst, &view) == SDL_FALSE) return true;
    const TPixels place{at.x + state.viewport.x, at.y + state.viewport.y, at.x + state.viewport.x + at.w,
                        at.y + state.viewport.y + at.h};
    const TPixels region = Cut(Cut(place, Visible(state)), TPixels{0, 0, surface->w, surface->h});
    if (region.Empty()) return true;
    const TTexelCopy* pixels = ReadBack(renderer, draw);
    if (pixels == nullptr) return false;
    ApplyState(renderer, state);
    if (SDL_RenderFlush(renderer) != 0) return false;
    // BlendOntoWindow takes the region's rows one after the other: the texture's own rows
    // where the region spans them whole, else the region's part of them gathered.
    const int w = region.x1 - region.x0;
    const uint32_t* first = pixels->pixels.data() + static_cast<ptrdiff_t>(src.y + region.y0 - place.y0) * texW +
                            (src.x + region.x0 - place.x0);
    if (w == texW) {
        BlendOntoWindow(surface, first, region, mod);
    } else {
        std::vector<uint32_t>& gathered = FadedCopies().gathered;
        gathered.resize(static_cast<size_t>(w) * static_cast<size_t>(region.y1 - region.y0));
        for (int y = 0; y < region.y1 - region.y0; ++y) {
            std::memcpy(gathered.data() + static_cast<ptrdiff_t>(y) * w, first + static_cast<ptrdiff_t>(y) * texW,
                        static_cast<size_t>(w) * sizeof(uint32_t));
        }
        BlendOntoWindow(surface, gathered.data(), region, mod);
    }
    ++FadedCopies().copies;
    return true;
}

size_t TexelCopyCount() { return TexelCopies().copies.size(); }
uint64_t FadedCopyCount() { return FadedCopies().copies; }

}  // namespace window_frame_detail
