#include "platform/window_frame.h"
#include "platform/window_frame_record.h"

#include "platform/turned_blit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace window_frame_detail {

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameFRect(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool SameState(const TState& a, const TState& b) {
    return a.scaleX == b.scaleX && a.scaleY == b.scaleY && SameRect(a.viewport, b.viewport) &&
           a.clipped == b.clipped && (!a.clipped || SameRect(a.clip, b.clip));
}

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

// Whether two kept draws draw the same; with `pixels` false, whatever their texture's pixels.
// The whole pixels a snapped draw lands on.
SDL_Rect Snapped(const TDraw& draw) {
    const auto whole = [](float v) { return std::fabs(v) < 1e9f ? static_cast<int>(v) : 0; };
    return SDL_Rect{whole(draw.dst.x * draw.state.scaleX), whole(draw.dst.y * draw.state.scaleY),
                    whole(draw.dst.w * draw.state.scaleX), whole(draw.dst.h * draw.state.scaleY)};
}

bool SameDraw(const TList& la, const TDraw& a, const TList& lb, const TDraw& b, bool pixels = true) {
    if (a.kind != b.kind || !SameState(a.state, b.state) || a.texture != b.texture ||
        (pixels && a.generation != b.generation) ||
        a.textureW != b.textureW || a.textureH != b.textureH || a.colour.r != b.colour.r ||
        a.colour.g != b.colour.g || a.colour.b != b.colour.b || a.colour.a != b.colour.a || a.blend != b.blend ||
        a.scaleMode != b.scaleMode || a.hasSrc != b.hasSrc || (a.hasSrc && !SameRect(a.src, b.src)) ||
        a.hasDst != b.hasDst || a.snapped != b.snapped ||
        (a.hasDst && (a.snapped ? !SameRect(Snapped(a), Snapped(b)) : !SameFRect(a.dst, b.dst))) ||
        a.hasIntDst != b.hasIntDst ||
        (a.hasIntDst && !SameRect(a.intDst, b.intDst)) || a.degrees != b.degrees || a.hasCentre != b.hasCentre ||
        (a.hasCentre && (a.centre.x != b.centre.x || a.centre.y != b.centre.y)) || a.flip != b.flip ||
        a.vertexCount != b.vertexCount || a.indexCount != b.indexCount) {
        return false;
    }
    for (size_t i = 0; i < a.vertexCount; ++i) {
        if (!SameVertex(la.vertices[a.firstVertex + i], lb.vertices[b.firstVertex + i])) return false;
    }
    for (size_t i = 0; i < a.indexCount; ++i) {
        if (la.indices[a.firstIndex + i] != lb.indices[b.firstIndex + i]) return false;
    }
    return true;
}

TFrame& Frame() {
    // Never destroyed: textures held by other statics are destroyed at exit after this file's
    // statics would be, and each destruction still tells the frame.
    static TFrame* const frame = new TFrame;
    return *frame;
}

uint64_t Generation(SDL_Texture* texture) {
    const auto found = Frame().generations.find(texture);
    return found != Frame().generations.end() ? found->second : 0;
}

// SDL keeps the view and the clip in output pixels and answers them in whole units of the
// scale, so a view read at one scale and set again at another can move by a pixel: both are
// read and set at a scale of 1, then the scale is put back.
TState ReadState(SDL_Renderer* renderer) {
    TState state;
    SDL_RenderGetScale(renderer, &state.scaleX, &state.scaleY);
    const bool scaled = state.scaleX != 1.0f || state.scaleY != 1.0f;
    if (scaled) SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    SDL_RenderGetViewport(renderer, &state.viewport);
    state.clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    if (state.clipped) SDL_RenderGetClipRect(renderer, &state.clip);
    if (scaled) SDL_RenderSetScale(renderer, state.scaleX, state.scaleY);
    return state;
}

void ApplyState(SDL_Renderer* renderer, const TState& state) {
    const TState now = ReadState(renderer);
    if (SameState(now, state)) return;
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    if (!SameRect(now.viewport, state.viewport)) SDL_RenderSetViewport(renderer, &state.viewport);
    if (now.clipped != state.clipped || (state.clipped && !SameRect(now.clip, state.clip))) {
        SDL_RenderSetClipRect(renderer, state.clipped ? &state.clip : nullptr);
    }
    SDL_RenderSetScale(renderer, state.scaleX, state.scaleY);
}

bool Recording(SDL_Renderer* renderer) {
    const TFrame& frame = Frame();
    return frame.open && !frame.passing && renderer == frame.renderer && SDL_GetRenderTarget(renderer) == nullptr;
}

// Whether a draw is to be kept; a draw onto the window outside a frame leaves the window no
// longer the last frame.
bool Keeping(SDL_Renderer* renderer) {
    TFrame& frame = Frame();
    if (!frame.open && SDL_GetRenderTarget(renderer) == nullptr) frame.lastDrawn = false;
    return Recording(renderer);
}

TDraw& NewDraw(SDL_Renderer* renderer, TKind kind, SDL_Texture* texture) {
    TFrame& frame = Frame();
    TDraw& draw = frame.list.draws.emplace_back();
    draw.kind = kind;
    draw.state = ReadState(renderer);
    if (texture != nullptr) {
        draw.texture = texture;
        draw.generation = Generation(texture);
        SDL_QueryTexture(texture, nullptr, nullptr, &draw.textureW, &draw.textureH);
        SDL_GetTextureColorMod(texture, &draw.colour.r, &draw.colour.g, &draw.colour.b);
        SDL_GetTextureAlphaMod(texture, &draw.colour.a);
        SDL_GetTextureBlendMode(texture, &draw.blend);
        SDL_GetTextureScaleMode(texture, &draw.scaleMode);
    } else {
        SDL_GetRenderDrawColor(renderer, &draw.colour.r, &draw.colour.g, &draw.colour.b, &draw.colour.a);
        SDL_GetRenderDrawBlendMode(renderer, &draw.blend);
    }
    return draw;
}

// The renderer state the engine left, put back after the kept draws were sent.
struct TSavedState {
    TState state;
    SDL_Color colour{0, 0, 0, 0};
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
};

TSavedState Save(SDL_Renderer* renderer) {
    TSavedState saved;
    saved.state = ReadState(renderer);
    SDL_GetRenderDrawColor(renderer, &saved.colour.r, &saved.colour.g, &saved.colour.b, &saved.colour.a);
    SDL_GetRenderDrawBlendMode(renderer, &saved.blend);
    return saved;
}

void Restore(SDL_Renderer* renderer, const TSavedState& saved) {
    ApplyState(renderer, saved.state);
    SDL_SetRenderDrawColor(renderer, saved.colour.r, saved.colour.g, saved.colour.b, saved.colour.a);
    SDL_SetRenderDrawBlendMode(renderer, saved.blend);
}

// A rectangle in output pixels.
struct TArea {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    bool Contains(const TArea& other) const {
        return x0 <= other.x0 && y0 <= other.y0 && x1 >= other.x1 && y1 >= other.y1;
    }
    void Cut(const TArea& other) {
        x0 = std::max(x0, other.x0);
        y0 = std::max(y0, other.y0);
        x1 = std::min(x1, other.x1);
        y1 = std::min(y1, other.y1);
    }
};

TArea ViewArea(const TState& state) {
    const SDL_Rect& view = state.viewport;
    return TArea{static_cast<double>(view.x), static_cast<double>(view.y), static_cast<double>(view.x) + view.w,
                 static_cast<double>(view.y) + view.h};
}

// A rectangle in the render units of the draw's scale, placed in its view, in output pixels.
TArea Placed(const TState& state, double x, double y, double w, double h) {
    const double left = state.viewport.x + x * state.scaleX;
    const double top = state.viewport.y + y * state.scaleY;
    return TArea{left, top, left + w * state.scaleX, top + h * state.scaleY};
}

// The area the draw may touch, generously: turned copies by the bounds of their turn, and a
// pixel more on each side for SDL's rounding of their edges; the view and the clip cut it
// exactly.
TArea Bounds(const TList& list, const TDraw& draw, int outputW, int outputH) {
    TArea area{0.0, 0.0, static_cast<double>(outputW), static_cast<double>(outputH)};
    if (draw.kind == TKind::Clear) return area;
    const TState& state = draw.state;
    TArea touched = ViewArea(state);
    bool placed = false;
    TArea place;
    if (draw.kind == TKind::Fill && draw.hasIntDst) {
        place = Placed(state, draw.intDst.x, draw.intDst.y, draw.intDst.w, draw.intDst.h);
        placed = true;
    } else if (draw.kind == TKind::Copy && draw.hasDst) {
        const double w = draw.dst.w;
        const double h = draw.dst.h;
        const double cx = draw.hasCentre ? draw.centre.x : w / 2.0;
        const double cy = draw.hasCentre ? draw.centre.y : h / 2.0;
        // About the centre the copy reaches no further than its farthest corner.
        const double reach = draw.degrees == 0.0
                                 ? 0.0
                                 : std::sqrt(std::max(cx * cx, (w - cx) * (w - cx)) + std::max(cy * cy, (h - cy) * (h - cy)));
        place = draw.degrees == 0.0
                    ? Placed(state, draw.dst.x, draw.dst.y, w, h)
                    : Placed(state, draw.dst.x + cx - reach, draw.dst.y + cy - reach, 2.0 * reach, 2.0 * reach);
        placed = true;
    } else if (draw.kind == TKind::Geometry && draw.vertexCount > 0) {
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (size_t i = 0; i < draw.vertexCount; ++i) {
            const SDL_FPoint& p = list.vertices[draw.firstVertex + i].position;
            x0 = std::min(x0, static_cast<double>(p.x));
            y0 = std::min(y0, static_cast<double>(p.y));
            x1 = std::max(x1, static_cast<double>(p.x));
            y1 = std::max(y1, static_cast<double>(p.y));
        }
        place = Placed(state, x0, y0, x1 - x0, y1 - y0);
        placed = true;
    }
    if (placed) {
        place.x0 -= 1.0;
        place.y0 -= 1.0;
        place.x1 += 1.0;
        place.y1 += 1.0;
        touched.Cut(place);
    }
    // The clip is kept in the view's place.
    if (state.clipped) {
        const SDL_Rect& clip = state.clip;
        touched.Cut(TArea{static_cast<double>(state.viewport.x) + clip.x, static_cast<double>(state.viewport.y) + clip.y,
                          static_cast<double>(state.viewport.x) + clip.x + clip.w,
                          static_cast<double>(state.viewport.y) + clip.y + clip.h});
    }
    area.Cut(touched);
    return area;
}

// The pixels a rectangle of the draw's scale surely fills in its view, in output pixels (the
// view not yet cut): SDL's software renderer truncates the scaled place and size each to a
// whole pixel, a GPU fills the pixels whose middles lie inside; only what both fill counts.
TArea SurelyFilled(const TState& state, double x, double y, double w, double h) {
    const auto span = [](double at, double size, double& from, double& to) {
        const double cutFrom = std::trunc(at);
        const double cutTo = cutFrom + std::trunc(size);
        from = std::max(cutFrom, std::ceil(at - 0.5));
        to = std::min(cutTo, std::ceil(at + size - 0.5));
    };
    TArea area;
    span(x * state.scaleX, w * state.scaleX, area.x0, area.x1);
    span(y * state.scaleY, h * state.scaleY, area.y0, area.y1);
    area.x0 += state.viewport.x;
    area.x1 += state.viewport.x;
    area.y0 += state.viewport.y;
    area.y1 += state.viewport.y;
    return area;
}

// Whether the draw writes every pixel of an area without reading what lies there, and
// which: the clear the whole output, an opaque fill or unturned opaque copy the pixels it
// surely fills in its view.
bool CoveredArea(const TDraw& draw, int outputW, int outputH, TArea& covered) {
    if (draw.kind == TKind::Clear) {
        covered = TArea{0.0, 0.0, static_cast<double>(outputW), static_cast<double>(outputH)};
        return true;
    }
    if (draw.kind == TKind::Geometry || draw.state.clipped) return false;
    covered = ViewArea(draw.state);
    if (draw.kind == TKind::Fill) {
        const bool opaque = draw.blend == SDL_BLENDMODE_NONE || (draw.blend == SDL_BLENDMODE_BLEND && draw.colour.a == 255);
        if (!opaque) return false;
        if (draw.hasIntDst) {
            covered.Cut(SurelyFilled(draw.state, draw.intDst.x, draw.intDst.y, draw.intDst.w, draw.intDst.h));
        }
    } else {
        if (draw.blend != SDL_BLENDMODE_NONE || draw.degrees != 0.0) return false;
        // SDL cuts a source reaching off the texture, and the destination with it.
        if (draw.hasSrc && (draw.src.x < 0 || draw.src.y < 0 || draw.src.w <= 0 || draw.src.h <= 0 ||
                            draw.src.x + draw.src.w > draw.textureW || draw.src.y + draw.src.h > draw.textureH)) {
            return false;
        }
        if (draw.hasDst) {
            if (!(draw.dst.w > 0.0f) || !(draw.dst.h > 0.0f)) return false;
            covered.Cut(SurelyFilled(draw.state, draw.dst.x, draw.dst.y, draw.dst.w, draw.dst.h));
        }
    }
    return covered.x1 > covered.x0 && covered.y1 > covered.y0;
}

// Whether the draw writes every pixel of the output without reading what lies there.
bool CoversOutput(const TDraw& draw, int outputW, int outputH) {
    TArea covered;
    return CoveredArea(draw, outputW, outputH, covered) &&
           covered.Contains(TArea{0.0, 0.0, static_cast<double>(outputW), static_cast<double>(outputH)});
}

// Whether a draw leaves every pixel as it was: a blended or added one of no alpha (a picture
// faded out, still drawn).
bool Invisible(const TList& list, const TDraw& draw) {
    if (draw.blend != SDL_BLENDMODE_BLEND && draw.blend != SDL_BLENDMODE_ADD) return false;
    if (draw.kind == TKind::Copy || draw.kind == TKind::Fill) return draw.colour.a == 0;
    if (draw.kind != TKind::Geometry || draw.vertexCount == 0) return false;
    for (size_t i = 0; i < draw.vertexCount; ++i) {
        if (list.vertices[draw.firstVertex + i].color.a != 0) return false;
    }
    return true;
}

// The draws that show, in order: from the last one that covers the output (the clear covers
// it), less those wholly under a later opaque draw (a backdrop under a room's sky in the
// letterboxed view).
void KeepShown(const TList& list, int outputW, int outputH, TList& shown) {
    shown.Clear();
    size_t start = 0;
    for (size_t i = list.draws.size(); i > 0; --i) {
        if (CoversOutput(list.draws[i - 1], outputW, outputH)) {
            start = i - 1;
            break;
        }
    }
    std::vector<std::pair<size_t, TArea>> covers;
    for (size_t i = start + 1; i < list.draws.size(); ++i) {
        TArea covered;
        if (CoveredArea(list.draws[i], outputW, outputH, covered)) covers.emplace_back(i, covered);
    }
    for (size_t i = start; i < list.draws.size(); ++i) {
        const TDraw& draw = list.draws[i];
        if (Invisible(list, draw)) continue;
        if (!covers.empty() && covers.back().first > i) {
            const TArea touched = Bounds(list, draw, outputW, outputH);
            bool hidden = false;
            for (const auto& [at, covered] : covers) hidden = hidden || (at > i && covered.Contains(touched));
            if (hidden) continue;
        }
        TDraw& kept = shown.draws.emplace_back(draw);
        kept.firstVertex = shown.vertices.size();
        kept.firstIndex = shown.indices.size();
        shown.vertices.insert(shown.vertices.end(), list.vertices.begin() + static_cast<long>(draw.firstVertex),
                              list.vertices.begin() + static_cast<long>(draw.firstVertex + draw.vertexCount));
        shown.indices.insert(shown.indices.end(), list.indices.begin() + static_cast<long>(draw.firstIndex),
                             list.indices.begin() + static_cast<long>(draw.firstIndex + draw.indexCount));
    }
}

TPixels Cut(const TPixels& a, const TPixels& b) {
    return TPixels{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

TPixels Join(const TPixels& a, const TPixels& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return TPixels{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The whole pixels an area touches.
TPixels Outward(const TArea& area) {
    const auto clamp = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
    return TPixels{clamp(std::floor(area.x0)), clamp(std::floor(area.y0)), clamp(std::ceil(area.x1)),
                   clamp(std::ceil(area.y1))};
}

// What a draw may reach: its view, cut by its clip (kept in the view's place), in output
// pixels.
TPixels Visible(const TState& state) {
    const SDL_Rect& view = state.viewport;
    TPixels visible{view.x, view.y, view.x + view.w, view.y + view.h};
    if (state.clipped) {
        visible = Cut(visible, TPixels{view.x + state.clip.x, view.y + state.clip.y, view.x + state.clip.x + state.clip.w,
                                       view.y + state.clip.y + state.clip.h});
    }
    return visible;
}

// The state with its clip cut to the area; false when nothing of the view is left.
bool ClippedTo(const TState& state, const TPixels& area, TState& out) {
    const TPixels visible = Cut(Visible(state), area);
    if (visible.Empty()) return false;
    out = state;
    out.clipped = true;
    out.clip = SDL_Rect{visible.x0 - state.viewport.x, visible.y0 - state.viewport.y, visible.x1 - visible.x0,
                        visible.y1 - visible.y0};
    return true;
}

// Whether a copy puts each texel on one whole output pixel: unturned, unmirrored, its
// corner on a whole pixel and its size the source's. A filtering GPU samples every texel
// there at its middle, which is the texel itself.
bool OnWholePixels(const TDraw& draw, const TState& state) {
    if (draw.kind != TKind::Copy || draw.degrees != 0.0 || draw.flip != SDL_FLIP_NONE) return false;
    const SDL_Rect src = draw.hasSrc ? draw.src : SDL_Rect{0, 0, draw.textureW, draw.textureH};
    if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > draw.textureW ||
        src.y + src.h > draw.textureH) {
        return false;
    }
    if (!draw.hasDst) return state.viewport.w == src.w && state.viewport.h == src.h;
    const float x = draw.dst.x * state.scaleX;
    const float y = draw.dst.y * state.scaleY;
    return x == std::floor(x) && y == std::floor(y) && draw.dst.w * state.scaleX == static_cast<float>(src.w) &&
           draw.dst.h * state.scaleY == static_cast<float>(src.h);
}

// Sets the texture's scale mode for the draw. On a GPU a filtered copy on whole pixels is
// drawn unfiltered: the same pixels, and Mesa's software rasteriser fills several times
// faster without the filter. The mode the engine gave the texture comes back at the frame's
// end (UnfilteredBack). Setting a mode reaches the GPU at once (a texture bound, its filter
// set) while draws wait in SDL's batch, so the batch is sent first, and only a mode that
// differs from the texture's now is set.
void SetScaleMode(SDL_Renderer* renderer, const TDraw& draw, const TState& state) {
    TFrame& frame = Frame();
    const bool unfiltered = !frame.software && SDL_GetRenderTarget(renderer) == nullptr &&
                            draw.scaleMode != SDL_ScaleModeNearest && OnWholePixels(draw, state);
    const SDL_ScaleMode wanted = unfiltered ? SDL_ScaleModeNearest : draw.scaleMode;
    SDL_ScaleMode mode = wanted;
    if (SDL_GetTextureScaleMode(draw.texture, &mode) == 0 && mode == wanted) return;
    SDL_RenderFlush(renderer);
    if (unfiltered) {
        const bool known = std::any_of(frame.unfiltered.begin(), frame.unfiltered.end(),
                                       [&](const auto& kept) { return kept.first == draw.texture; });
        if (!known) frame.unfiltered.emplace_back(draw.texture, draw.scaleMode);
    }
    SDL_SetTextureScaleMode(draw.texture, wanted);
}

// The textures drawn unfiltered get their own scale mode back, the draws sent first.
void UnfilteredBack(SDL_Renderer* renderer) {
    TFrame& frame = Frame();
    if (frame.unfiltered.empty()) return;
    SDL_RenderFlush(renderer);
    for (const auto& [texture, mode] : frame.unfiltered) SDL_SetTextureScaleMode(texture, mode);
    frame.unfiltered.clear();
}

// Sends a kept draw to SDL; with an area, cut to it (a clear then fills the area alone).
int Send(SDL_Renderer* renderer, const TList& list, const TDraw& draw, const TPixels* area = nullptr) {
    TFrame& frame = Frame();
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (target == nullptr) ++frame.sent;
    TState state = draw.state;
    if (area != nullptr) {
        if (draw.kind == TKind::Clear) {
            state = TState{};
            state.viewport = SDL_Rect{0, 0, frame.outputW, frame.outputH};
        }
        if (!ClippedTo(state, *area, state)) return 0;
    }
    ApplyState(renderer, state);
    if (draw.kind == TKind::Geometry && frame.software && TwoPassGeometry(renderer, list, draw, state)) return 0;
    if (draw.texture != nullptr) {
        SDL_SetTextureColorMod(draw.texture, draw.colour.r, draw.colour.g, draw.colour.b);
        SDL_SetTextureAlphaMod(draw.texture, draw.colour.a);
        SDL_SetTextureBlendMode(draw.texture, draw.blend);
        SetScaleMode(renderer, draw, state);
    }
    switch (draw.kind) {
        case TKind::Clear:
        case TKind::Fill: {
            SDL_SetRenderDrawColor(renderer, draw.colour.r, draw.colour.g, draw.colour.b, draw.colour.a);
            SDL_SetRenderDrawBlendMode(renderer, draw.blend);
            if (draw.kind == TKind::Clear && area == nullptr) return SDL_RenderClear(renderer);
            if (draw.kind == TKind::Clear) {
                // SDL clears the whole target whatever the clip; the area alone is filled.
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                return SDL_RenderFillRect(renderer, nullptr);
            }
            return SDL_RenderFillRect(renderer, draw.hasIntDst ? &draw.intDst : nullptr);
        }
        case TKind::Copy:
            if (frame.software && target == nullptr && FadedCopy(renderer, draw, state)) return 0;
            return SDL_RenderCopyExF(renderer, draw.texture, draw.hasSrc ? &draw.src : nullptr,
                                     draw.hasDst ? &draw.dst : nullptr, draw.degrees,
                                     draw.hasCentre ? &draw.centre : nullptr, draw.flip);
        case TKind::Geometry:
            return SDL_RenderGeometry(renderer, draw.texture, list.vertices.data() + draw.firstVertex,
                                      static_cast<int>(draw.vertexCount),
                                      draw.indexCount > 0 ? list.indices.data() + draw.firstIndex : nullptr,
                                      static_cast<int>(draw.indexCount));
    }
    return -1;
}


void DropLayer() {
    TFrame& frame = Frame();
    if (frame.layer != nullptr) {
        frame.generations.erase(frame.layer);
        frame.changes.erase(frame.layer);
        SDL_DestroyTexture(frame.layer);
    }
    frame.layer = nullptr;
    frame.layerRenderer = nullptr;
    frame.layerList.Clear();
}

// Whether the draws of `list` from `start` begin with the kept texture's draws.
bool StartsWithLayer(const TList& list, size_t start) {
    const TFrame& frame = Frame();
    const TList& layer = frame.layerList;
    if (frame.layer == nullptr || frame.layerRenderer != frame.renderer || frame.layerW != frame.outputW ||
        frame.layerH != frame.outputH || layer.draws.empty() || list.draws.size() - start < layer.draws.size()) {
        return false;
    }
    for (size_t i = 0; i < layer.draws.size(); ++i) {
        if (!SameDraw(list, list.draws[start + i], layer, layer.draws[i])) return false;
    }
    return true;
}

// Draws the run into a new kept texture of the window's size and pixel format.
bool MakeLayer(const TList& list, size_t start, size_t count) {
    TFrame& frame = Frame();
    DropLayer();
    SDL_Renderer* renderer = frame.renderer;
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer)) {
        const Uint32 windowFormat = SDL_GetWindowPixelFormat(window);
        if (windowFormat != SDL_PIXELFORMAT_UNKNOWN) format = windowFormat;
    }
    SDL_Texture* layer = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, frame.outputW, frame.outputH);
    if (layer == nullptr) return false;
    SDL_SetTextureScaleMode(layer, SDL_ScaleModeNearest);
    if (SDL_SetRenderTarget(renderer, layer) != 0) {
        SDL_DestroyTexture(layer);
        return false;
    }
    TList& kept = frame.layerList;
    for (size_t i = start; i < start + count; ++i) {
        TDraw draw = list.draws[i];
        Send(renderer, list, draw);
        draw.firstVertex = kept.vertices.size();
        draw.firstIndex = kept.indices.size();
        kept.vertices.insert(kept.vertices.end(), list.vertices.begin() + static_cast<long>(list.draws[i].firstVertex),
                             list.vertices.begin() + static_cast<long>(list.draws[i].firstVertex + draw.vertexCount));
        kept.indices.insert(kept.indices.end(), list.indices.begin() + static_cast<long>(list.draws[i].firstIndex),
                            list.indices.begin() + static_cast<long>(list.draws[i].firstIndex + draw.indexCount));
        kept.draws.push_back(draw);
    }
    SDL_SetRenderTarget(renderer, nullptr);
    ++frame.layersMade;
    frame.layer = layer;
    frame.layerRenderer = renderer;
    frame.layerW = frame.outputW;
    frame.layerH = frame.outputH;
    return true;
}

// The kept texture's pixels onto the frame, the whole or the area's.
void SendLayer(const TPixels* area = nullptr) {
    TFrame& frame = Frame();
    SDL_Renderer* renderer = frame.renderer;
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetTextureBlendMode(frame.layer, SDL_BLENDMODE_NONE);
    if (area != nullptr) {
        const SDL_Rect part{area->x0, area->y0, area->x1 - area->x0, area->y1 - area->y0};
        SDL_RenderCopy(renderer, frame.layer, &part, &part);
    } else {
        SDL_RenderCopy(renderer, frame.layer, nullptr, nullptr);
    }
    ++frame.layerCopies;
    ++frame.sent;
}

// Sends the kept draws from the first that shows; from then on the frame goes to SDL.
void SendKept() {
    TFrame& frame = Frame();
    if (!frame.open || frame.passing) return;
    const TSavedState saved = Save(frame.renderer);
    TList shown;
    KeepShown(frame.list, frame.outputW, frame.outputH, shown);
    for (const TDraw& draw : shown.draws) Send(frame.renderer, shown, draw);
    Restore(frame.renderer, saved);
    UnfilteredBack(frame.renderer);
    frame.passing = true;
    frame.lastValid = false;
    frame.lastDrawn = false;
    frame.list.Clear();
}

// Before a texture's pixels change (those of the rectangle, or all): kept draws of it go
// first.
void Touch(SDL_Texture* texture, const SDL_Rect* rect = nullptr) {
    constexpr size_t kKeptChanges = 16;
    if (texture == nullptr) return;
    TFrame& frame = Frame();
    if (frame.open && !frame.passing) {
        for (const TDraw& draw : frame.list.draws) {
            if (draw.texture == texture) {
                SendKept();
                break;
            }
        }
    }
    const uint64_t generation = frame.nextGeneration++;
    frame.generations[texture] = generation;
    TChanges& changes = frame.changes[texture];
    changes.latest.push_back(TChange{generation, rect == nullptr, rect != nullptr ? *rect : SDL_Rect{0, 0, 0, 0}});
    if (changes.latest.size() > kKeptChanges) {
        changes.forgottenUpTo = changes.latest.front().generation;
        changes.latest.erase(changes.latest.begin());
    }
}


// A draw's fields mixed into one number, so that the draws of two frames compare fast; equal
// draws mix equal.
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ull; }
uint64_t Bits(float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    return u;
}
uint64_t Bits(double v) {
    uint64_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

uint64_t DrawHash(const TList& list, const TDraw& d) {
    uint64_t h = 0xcbf29ce484222325ull;
    h = Mix(h, static_cast<uint64_t>(d.kind));
    h = Mix(h, reinterpret_cast<uintptr_t>(d.texture));
    h = Mix(h, static_cast<uint64_t>(d.colour.r) | d.colour.g << 8 | d.colour.b << 16 | static_cast<uint64_t>(d.colour.a) << 24);
    h = Mix(h, static_cast<uint64_t>(d.blend));
    if (d.snapped && d.hasDst) {
        const SDL_Rect at = Snapped(d);
        h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(at.x)) | static_cast<uint64_t>(static_cast<uint32_t>(at.y)) << 32);
        h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(at.w)) | static_cast<uint64_t>(static_cast<uint32_t>(at.h)) << 32);
    } else {
        h = Mix(h, Bits(d.dst.x) | Bits(d.dst.y) << 32);
        h = Mix(h, Bits(d.dst.w) | Bits(d.dst.h) << 32);
    }
    h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(d.src.x)) | static_cast<uint64_t>(static_cast<uint32_t>(d.src.y)) << 32);
    h = Mix(h, Bits(d.degrees));
    h = Mix(h, Bits(d.state.scaleX) | static_cast<uint64_t>(static_cast<uint32_t>(d.state.viewport.x)) << 32);
    h = Mix(h, d.vertexCount);
    for (size_t i = 0; i < d.vertexCount; ++i) {
        const SDL_Vertex& v = list.vertices[d.firstVertex + i];
        h = Mix(h, Bits(v.position.x) | Bits(v.position.y) << 32);
    }
    return h;
}

// The draws of the last frame and of this one that are not common to both, as the longest
// common run of draws in order leaves them: a pixel that none of them touches is touched by
// the same draws in the same order in both frames, and so did not change. Draws in common
// whose texture's pixels changed between the frames are paired in `repainted` (last, now).
// False when the frames differ too much to be worth comparing.
bool ChangedDraws(const TList& last, size_t lastStart, const TList& now, std::vector<size_t>& gone,
                  std::vector<size_t>& added, std::vector<std::pair<size_t, size_t>>& repainted) {
    constexpr size_t kMaxCompared = 1u << 18;
    gone.clear();
    added.clear();
    repainted.clear();
    const auto pair = [&](size_t i, size_t j) {
        if (last.draws[i].generation != now.draws[j].generation) repainted.emplace_back(i, j);
    };
    size_t a0 = lastStart;
    size_t a1 = last.draws.size();
    size_t b0 = 0;
    size_t b1 = now.draws.size();
    while (a0 < a1 && b0 < b1 && SameDraw(last, last.draws[a0], now, now.draws[b0], false)) pair(a0++, b0++);
    while (a1 > a0 && b1 > b0 && SameDraw(last, last.draws[a1 - 1], now, now.draws[b1 - 1], false)) pair(--a1, --b1);
    const size_t n = a1 - a0;
    const size_t m = b1 - b0;
    if (n == 0 || m == 0) {
        for (size_t i = a0; i < a1; ++i) gone.push_back(i);
        for (size_t j = b0; j < b1; ++j) added.push_back(j);
        return true;
    }
    if ((n + 1) * (m + 1) > kMaxCompared) return false;
    std::vector<uint64_t> ha(n);
    std::vector<uint64_t> hb(m);
    for (size_t i = 0; i < n; ++i) ha[i] = DrawHash(last, last.draws[a0 + i]);
    for (size_t j = 0; j < m; ++j) hb[j] = DrawHash(now, now.draws[b0 + j]);
    const auto same = [&](size_t i, size_t j) {
        return ha[i] == hb[j] && SameDraw(last, last.draws[a0 + i], now, now.draws[b0 + j], false);
    };
    // The common run's length from (i, j) to the ends.
    std::vector<uint16_t> run((n + 1) * (m + 1), 0);
    const auto at = [m](size_t i, size_t j) { return i * (m + 1) + j; };
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            run[at(i, j)] = same(i, j) ? static_cast<uint16_t>(run[at(i + 1, j + 1)] + 1)
                                       : std::max(run[at(i + 1, j)], run[at(i, j + 1)]);
        }
    }
    size_t i = 0;
    size_t j = 0;
    while (i < n && j < m) {
        if (same(i, j)) {
            pair(a0 + i++, b0 + j++);
        } else if (run[at(i + 1, j)] >= run[at(i, j + 1)]) {
            gone.push_back(a0 + i++);
        } else {
            added.push_back(b0 + j++);
        }
    }
    for (; i < n; ++i) gone.push_back(a0 + i);
    for (; j < m; ++j) added.push_back(b0 + j);
    return true;
}

// Where an upright copy shows the texture's pixels that changed after the generation
// `since`, added to `areas`; false when that is not known (a whole change, changes
// forgotten, or a draw that turns or mirrors).
bool RepaintedAreas(const TDraw& draw, uint64_t since, int outputW, int outputH, std::vector<TPixels>& areas) {
    const TFrame& frame = Frame();
    // Matched with a draw of a texture since destroyed (a new texture SDL made at its
    // address): none of the new one's changes are newer than that, so it is drawn whole.
    if (since == kDestroyedGeneration) return false;
    if (draw.kind != TKind::Copy || draw.degrees != 0.0 || draw.flip != SDL_FLIP_NONE || !draw.hasDst) return false;
    const auto found = frame.changes.find(draw.texture);
    if (found == frame.changes.end() || found->second.forgottenUpTo > since) return false;
    const SDL_Rect src = draw.hasSrc ? draw.src : SDL_Rect{0, 0, draw.textureW, draw.textureH};
    if (src.w <= 0 || src.h <= 0) return false;
    const double fx = static_cast<double>(draw.dst.w) / src.w;
    const double fy = static_cast<double>(draw.dst.h) / src.h;
    const TPixels reach = Outward(Bounds(TList{}, draw, outputW, outputH));
    for (const TChange& change : found->second.latest) {
        if (change.generation <= since || change.generation > draw.generation) continue;
        if (change.whole) return false;
        const int x0 = std::max(change.rect.x, src.x);
        const int y0 = std::max(change.rect.y, src.y);
        const int x1 = std::min(change.rect.x + change.rect.w, src.x + src.w);
        const int y1 = std::min(change.rect.y + change.rect.h, src.y + src.h);
        if (x1 <= x0 || y1 <= y0) continue;
        TArea place = Placed(draw.state, draw.dst.x + (x0 - src.x) * fx, draw.dst.y + (y0 - src.y) * fy,
                             (x1 - x0) * fx, (y1 - y0) * fy);
        // A pixel more on each side, for SDL's rounding and a filter's reach.
        place.x0 -= 1.0;
        place.y0 -= 1.0;
        place.x1 += 1.0;
        place.y1 += 1.0;
        areas.push_back(Cut(reach, Outward(place)));
    }
    return true;
}

// Whether SDL's software renderer draws the pixels of this draw differently when its clip
// cuts it: a stretched copy is stretched from a source cut to the clip, rounded to whole
// texels, and so sampled at other places.
bool CutChangesPixels(const TDraw& draw) {
    if (draw.kind != TKind::Copy) return false;
    if (draw.degrees != 0.0 || !draw.hasDst) return true;
    const int srcW = draw.hasSrc ? draw.src.w : draw.textureW;
    const int srcH = draw.hasSrc ? draw.src.h : draw.textureH;
    return static_cast<int>(draw.dst.w * draw.state.scaleX) != srcW ||
           static_cast<int>(draw.dst.h * draw.state.scaleY) != srcH;
}

// Joins areas that overlap or lie so near that one area costs less than two, until few are
// left.
void JoinAreas(std::vector<TPixels>& areas) {
    constexpr int64_t kNearBy = 2048;
    constexpr size_t kMostAreas = 48;
    areas.erase(std::remove_if(areas.begin(), areas.end(), [](const TPixels& a) { return a.Empty(); }), areas.end());
    for (int64_t slack = kNearBy;; slack *= 2) {
        // An area that grew is held against all the others again; an area joined into it
        // takes the last one's place, so nothing is moved down the list.
        for (size_t i = 0; i < areas.size(); ++i) {
            for (size_t k = i + 1; k < areas.size();) {
                const TPixels both = Join(areas[i], areas[k]);
                if (both.Area() <= areas[i].Area() + areas[k].Area() + slack) {
                    areas[i] = both;
                    areas[k] = areas.back();
                    areas.pop_back();
                    k = i + 1;
                } else {
                    ++k;
                }
            }
        }
        if (areas.size() <= kMostAreas) return;
    }
}

// The whole pixels of the output each draw of the list may touch.
void Reaches(const TList& list, int outputW, int outputH, std::vector<TPixels>& reaches) {
    const TPixels output{0, 0, outputW, outputH};
    reaches.clear();
    for (const TDraw& draw : list.draws) reaches.push_back(Cut(output, Outward(Bounds(list, draw, outputW, outputH))));
}

// The areas of the output in which this frame's draws differ from the last frame's; false
// when the whole frame is to be drawn. `reaches` holds what each draw of `now` may touch.
bool ChangedAreas(const TList& now, const std::vector<TPixels>& reaches, std::vector<TPixels>& areas) {
    TFrame& frame = Frame();
    std::vector<size_t> gone;
    std::vector<size_t> added;
    std::vector<std::pair<size_t, size_t>> repainted;
    if (!ChangedDraws(frame.last, frame.lastStart, now, gone, added, repainted)) return false;
    areas.clear();
    const TPixels output{0, 0, frame.outputW, frame.outputH};
    for (const auto& [i, j] : repainted) {
        if (!RepaintedAreas(now.draws[j], frame.last.draws[i].generation, frame.outputW, frame.outputH, areas)) {
            added.push_back(j);
        }
    }
    for (size_t i : gone) areas.push_back(Cut(output, Outward(Bounds(frame.last, frame.last.draws[i], frame.outputW, frame.outputH))));
    for (size_t j : added) areas.push_back(reaches[j]);
    JoinAreas(areas);
    // An area never cuts a draw that a cut would draw otherwise: it grows over the whole draw.
    if (frame.software) {
        for (int pass = 0;; ++pass) {
            bool grown = false;
            for (TPixels& area : areas) {
                for (size_t j = 0; j < now.draws.size(); ++j) {
                    if (!CutChangesPixels(now.draws[j])) continue;
                    const TPixels& reach = reaches[j];
                    if (area.Meets(reach) && !area.Contains(reach)) {
                        area = Join(area, reach);
                        grown = true;
                    }
                }
            }
            if (!grown) break;
            if (pass > 8) return false;
            JoinAreas(areas);
        }
    }
    int64_t total = 0;
    for (const TPixels& area : areas) total += area.Area();
    // Most of the output changed: one whole frame costs less than the areas one by one.
    return total * 4 < output.Area() * 3;
}

void DropScratch() {
    TFrame& frame = Frame();
    ForgetAllTexels();
    if (frame.scratch != nullptr) SDL_DestroyTexture(frame.scratch);
    frame.scratch = nullptr;
    frame.scratchRenderer = nullptr;
    frame.scratchW = 0;
    frame.scratchH = 0;
    frame.lastDrawn = false;
}

}  // namespace window_frame_detail

using namespace window_frame_detail;

void BeginWindowFrame(SDL_Renderer* renderer) {
    TFrame& frame = Frame();
    frame.renderer = renderer;
    frame.open = renderer != nullptr;
    frame.passing = !frame.keeping;
    frame.list.Clear();
    frame.outputW = 0;
    frame.outputH = 0;
    if (renderer == nullptr) return;
    SDL_GetRendererOutputSize(renderer, &frame.outputW, &frame.outputH);
    frame.software = IsSoftwareRenderer(renderer);
    if (frame.passing) {
        SDL_RenderClear(renderer);
        return;
    }
    NewDraw(renderer, TKind::Clear, nullptr);
}

bool EndWindowFrame() {
    TFrame& frame = Frame();
    frame.drawnAreas.clear();
    if (!frame.open) return true;
    frame.open = false;
    SDL_Renderer* renderer = frame.renderer;
    if (frame.passing) {
        frame.lastValid = false;
        frame.lastDrawn = false;
        frame.passing = false;
        return true;
    }
    KeepShown(frame.list, frame.outputW, frame.outputH, frame.shown);
    TList& list = frame.shown;
    const size_t start = 0;
    const bool sameWindow = frame.lastValid && frame.lastRenderer == renderer && frame.lastW == frame.outputW &&
                            frame.lastH == frame.outputH;
    // The bottom run the same as the last frame's.
    size_t run = 0;
    if (sameWindow) {
        const size_t most = std::min(list.draws.size() - start, frame.last.draws.size() - frame.lastStart);
        while (run < most && SameDraw(list, list.draws[start + run], frame.last, frame.last.draws[frame.lastStart + run])) {
            ++run;
        }
    }
    const bool unchanged = sameWindow && !frame.invalid && run == list.draws.size() - start &&
                           run == frame.last.draws.size() - frame.lastStart;
    if (unchanged) {
        ++frame.skipped;
        frame.list.Clear();
        return false;
    }
    frame.runs.Add(run);

    const TSavedState saved = Save(renderer);
    // Only a run that starts with a draw covering the output can be kept whole: what it
    // draws over is then the same in the kept texture and on the window.
    const bool covered = CoversOutput(list.draws[start], frame.outputW, frame.outputH);
    // The kept run is the one that stayed the same through the latest frames, not the
    // frame before's alone: over a still backdrop, things that move now and then (a cloud
    // by a whole pixel, a glow by a step of its fade) make the run from frame to frame
    // longer and shorter, and the still draws under them would never be kept. A kept
    // texture made again soon after the last one (whose run changed after all) is made of
    // the draws that stayed the same through the longer count, so that draws which change
    // every few frames are not drawn into a new one every few frames.
    frame.framesSinceLayer = std::min(frame.framesSinceLayer + 1, kLongerRunFrames);
    const size_t seen = frame.framesSinceLayer < kLongerRunFrames ? kLongerRunFrames : kStableFrames;
    if (covered && frame.runs.Frames() >= seen) {
        const size_t stable = frame.runs.Shortest(seen);
        const bool layerFits = StartsWithLayer(list, start);
        const bool longer = layerFits && frame.runs.Frames() >= static_cast<size_t>(kLongerRunFrames) &&
                            frame.runs.Shortest(kLongerRunFrames) > frame.layerList.draws.size();
        // A lone stretched backdrop costs more drawn than copied.
        const bool worth = stable >= kMinKeptRun || (stable == 1 && CutChangesPixels(list.draws[start]));
        if (worth && (!layerFits || longer) && MakeLayer(list, start, stable)) {
            frame.framesSinceLayer = 0;
        }
    }
    const bool layered = covered && StartsWithLayer(list, start);
    const size_t next = layered ? start + frame.layerList.draws.size() : start;

    // The software renderer draws into the window's own surface, which SDL presents by
    // copying it out and which so keeps its pixels from frame to frame: there a frame is
    // drawn only where it changed. A GPU's back buffer keeps nothing that SDL promises, and
    // on Mesa's software rasteriser a frame kept in a texture and copied costs more than
    // the areas save (most of the menu's sky moves by fractions of a pixel every frame,
    // which a GPU shows): there every frame is drawn whole.
    std::vector<TPixels> areas;
    std::vector<TPixels> reaches;  // what each draw may touch
    const bool mayPatch = frame.software && sameWindow && !frame.invalid && frame.lastDrawn;
    if (mayPatch) Reaches(list, frame.outputW, frame.outputH, reaches);
    const bool patch = mayPatch && ChangedAreas(list, reaches, areas);
    frame.drawnAreas.clear();
    if (patch) {
        for (const TPixels& area : areas) {
            frame.drawnAreas.push_back(SDL_Rect{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0});
        }
        // Only where the draws changed, each area drawn whole from the frame's bottom up (an
        // area that overlaps another draws the same pixels again).
        for (const TPixels& area : areas) {
            if (layered) SendLayer(&area);
            for (size_t i = layered ? next : start; i < list.draws.size(); ++i) {
                const TDraw& draw = list.draws[i];
                if (area.Meets(reaches[i])) Send(renderer, list, draw, &area);
            }
            frame.drawnPixels += static_cast<uint64_t>(area.Area());
        }
        ++frame.partial;
    } else {
        if (layered) SendLayer();
        for (size_t i = next; i < list.draws.size(); ++i) Send(renderer, list, list.draws[i]);
        frame.drawnPixels += static_cast<uint64_t>(frame.outputW) * static_cast<uint64_t>(frame.outputH);
    }
    Restore(renderer, saved);
    UnfilteredBack(renderer);
    frame.lastDrawn = frame.software;

    std::swap(frame.last, frame.shown);
    frame.list.Clear();
    frame.lastStart = start;
    frame.lastValid = true;
    frame.lastRenderer = renderer;
    frame.lastW = frame.outputW;
    frame.lastH = frame.outputH;
    frame.invalid = false;
    return true;
}

void PresentWindowFrame(SDL_Renderer* renderer) {
    TFrame& frame = Frame();
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    // The software renderer presents by copying its surface out to the window: of a frame
    // drawn in areas, only those are copied.
    if (frame.software && renderer == frame.renderer && !frame.drawnAreas.empty() && window != nullptr &&
        SDL_RenderFlush(renderer) == 0 &&
        SDL_UpdateWindowSurfaceRects(window, frame.drawnAreas.data(), static_cast<int>(frame.drawnAreas.size())) == 0) {
        return;
    }
    SDL_RenderPresent(renderer);
}

void InvalidateWindowFrame() {
    Frame().invalid = true;
    Frame().lastDrawn = false;
}

void ReleaseWindowFrame() {
    TFrame& frame = Frame();
    DropLayer();
    frame.framesSinceLayer = kLongerRunFrames;
    DropScratch();
    ForgetReadBacks();
    frame.open = false;
    frame.passing = false;
    frame.list.Clear();
    frame.last.Clear();
    frame.lastValid = false;
    frame.invalid = true;
    frame.renderer = nullptr;
}

void SetWindowFrameKeeping(bool on) {
    TFrame& frame = Frame();
    frame.keeping = on;
    frame.invalid = true;
    if (!on) {
        DropLayer();
        DropScratch();
    }
}

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

uint64_t GetSkippedWindowFrames() { return Frame().skipped; }
uint64_t GetKeptLayerCopies() { return Frame().layerCopies; }
uint64_t GetKeptLayersMade() { return Frame().layersMade; }
uint64_t GetSentWindowDraws() { return Frame().sent; }
uint64_t GetPartialWindowFrames() { return Frame().partial; }
uint64_t GetDrawnWindowPixels() { return Frame().drawnPixels; }
uint64_t GetFadedWindowCopies() { return FadedCopyCount(); }
size_t GetWindowFrameTextureRecords() { return Frame().generations.size(); }
size_t GetTurnedTexelCopies() { return TexelCopyCount(); }

int FrameCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst) {
    return FrameCopyEx(renderer, texture, src, dst, 0.0, nullptr, SDL_FLIP_NONE);
}

int FrameCopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst,
                double degrees, const SDL_FPoint* centre, SDL_RendererFlip flip) {
    if (!Keeping(renderer) || texture == nullptr) {
        return SDL_RenderCopyExF(renderer, texture, src, dst, degrees, centre, flip);
    }
    TDraw& draw = NewDraw(renderer, TKind::Copy, texture);
    draw.hasSrc = src != nullptr;
    if (src != nullptr) draw.src = *src;
    draw.hasDst = dst != nullptr;
    if (dst != nullptr) draw.dst = *dst;
    draw.degrees = degrees;
    draw.hasCentre = centre != nullptr;
    if (centre != nullptr) draw.centre = *centre;
    draw.flip = flip;
    draw.snapped = Frame().software && degrees == 0.0 && flip == SDL_FLIP_NONE;
    return 0;
}

int FrameGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                  const int* indices, int indexCount) {
    if (!Keeping(renderer) || vertices == nullptr || count < 0 || indexCount < 0) {
        return SDL_RenderGeometry(renderer, texture, vertices, count, indices, indexCount);
    }
    TFrame& frame = Frame();
    TDraw& draw = NewDraw(renderer, TKind::Geometry, texture);
    draw.firstVertex = frame.list.vertices.size();
    draw.vertexCount = static_cast<size_t>(count);
    frame.list.vertices.insert(frame.list.vertices.end(), vertices, vertices + count);
    draw.firstIndex = frame.list.indices.size();
    draw.indexCount = indices != nullptr ? static_cast<size_t>(indexCount) : 0;
    if (indices != nullptr) frame.list.indices.insert(frame.list.indices.end(), indices, indices + indexCount);
    return 0;
}

int FrameFillRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    if (!Keeping(renderer)) return SDL_RenderFillRect(renderer, rect);
    TDraw& draw = NewDraw(renderer, TKind::Fill, nullptr);
    draw.hasIntDst = rect != nullptr;
    if (rect != nullptr) draw.intDst = *rect;
    return 0;
}

int FrameClear(SDL_Renderer* renderer) {
    if (!Keeping(renderer)) return SDL_RenderClear(renderer);
    NewDraw(renderer, TKind::Clear, nullptr);
    return 0;
}

int FrameSetTarget(SDL_Renderer* renderer, SDL_Texture* texture) {
    Touch(texture);
    return SDL_SetRenderTarget(renderer, texture);
}

int FrameReadPixels(SDL_Renderer* renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch) {
    if (Recording(renderer)) SendKept();
    return SDL_RenderReadPixels(renderer, rect, format, pixels, pitch);
}

int FrameUpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    Touch(texture, rect);
    return SDL_UpdateTexture(texture, rect, pixels, pitch);
}

int FrameLockTexture(SDL_Texture* texture, const SDL_Rect* rect, void** pixels, int* pitch) {
    Touch(texture);
    return SDL_LockTexture(texture, rect, pixels, pitch);
}

void FrameUnlockTexture(SDL_Texture* texture) {
    Touch(texture);
    SDL_UnlockTexture(texture);
}

void FrameDestroyTexture(SDL_Texture* texture) {
    if (texture == nullptr) return;
    Touch(texture);
    TFrame& frame = Frame();
    if (texture == frame.layer) frame.layer = nullptr;
    // The record holds live textures only: a game that makes and destroys textures all the
    // time (texts, pictures, screens) would otherwise grow it for ever.
    frame.generations.erase(texture);
    frame.changes.erase(texture);
    ForgetTexels(texture);
    ForgetReadBack(texture);
    std::erase_if(frame.unfiltered, [&](const auto& kept) { return kept.first == texture; });
    for (TList* kept : {&frame.last, &frame.shown, &frame.layerList}) {
        for (TDraw& draw : kept->draws) {
            if (draw.texture == texture) draw.generation = kDestroyedGeneration;
        }
    }
    SDL_DestroyTexture(texture);
}

void FrameTextureChanged(SDL_Texture* texture) { Touch(texture); }
