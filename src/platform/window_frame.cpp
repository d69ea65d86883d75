#include "platform/window_frame.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// A run of bottom draws is drawn into the kept texture once it stayed the same this many
// frames, and the kept one is made again for a longer run that stayed the same this long.
constexpr int kStableFrames = 3;
constexpr int kLongerRunFrames = 30;
// Fewer draws than this are cheaper drawn than copied whole.
constexpr size_t kMinKeptRun = 2;

enum class TKind : uint8_t { Clear, Copy, Geometry, Fill };

// The renderer's state a draw depends on; the view and the clip in output pixels.
struct TState {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_Rect viewport{0, 0, 0, 0};
    bool clipped = false;
    SDL_Rect clip{0, 0, 0, 0};
};

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameFRect(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool SameState(const TState& a, const TState& b) {
    return a.scaleX == b.scaleX && a.scaleY == b.scaleY && SameRect(a.viewport, b.viewport) &&
           a.clipped == b.clipped && (!a.clipped || SameRect(a.clip, b.clip));
}

struct TDraw {
    TKind kind = TKind::Copy;
    TState state;
    SDL_Texture* texture = nullptr;
    uint64_t generation = 0;
    int textureW = 0;
    int textureH = 0;
    // The texture's modulation, blend and scale mode; for fills and clears, the draw colour
    // and blend mode.
    SDL_Color colour{255, 255, 255, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
    bool hasSrc = false;
    SDL_Rect src{0, 0, 0, 0};
    bool hasDst = false;
    SDL_FRect dst{0, 0, 0, 0};
    bool hasIntDst = false;  // a fill's integer rectangle
    SDL_Rect intDst{0, 0, 0, 0};
    double degrees = 0.0;
    bool hasCentre = false;
    SDL_FPoint centre{0, 0};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    size_t firstVertex = 0;
    size_t vertexCount = 0;
    size_t firstIndex = 0;
    size_t indexCount = 0;
};

struct TList {
    std::vector<TDraw> draws;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    void Clear() {
        draws.clear();
        vertices.clear();
        indices.clear();
    }
};

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

bool SameDraw(const TList& la, const TDraw& a, const TList& lb, const TDraw& b) {
    if (a.kind != b.kind || !SameState(a.state, b.state) || a.texture != b.texture || a.generation != b.generation ||
        a.textureW != b.textureW || a.textureH != b.textureH || a.colour.r != b.colour.r ||
        a.colour.g != b.colour.g || a.colour.b != b.colour.b || a.colour.a != b.colour.a || a.blend != b.blend ||
        a.scaleMode != b.scaleMode || a.hasSrc != b.hasSrc || (a.hasSrc && !SameRect(a.src, b.src)) ||
        a.hasDst != b.hasDst || (a.hasDst && !SameFRect(a.dst, b.dst)) || a.hasIntDst != b.hasIntDst ||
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

struct TFrame {
    SDL_Renderer* renderer = nullptr;
    bool open = false;
    // The kept draws were sent in the middle of the frame; the rest goes to SDL as it comes.
    bool passing = false;
    bool keeping = true;
    bool invalid = true;
    int outputW = 0;
    int outputH = 0;
    TList list;
    TList shown;  // the frame's draws that show

    // The last frame drawn: its draws from the first one that showed.
    bool lastValid = false;
    SDL_Renderer* lastRenderer = nullptr;
    int lastW = 0;
    int lastH = 0;
    TList last;
    size_t lastStart = 0;

    // The kept texture and the bottom draws it holds.
    SDL_Texture* layer = nullptr;
    SDL_Renderer* layerRenderer = nullptr;
    int layerW = 0;
    int layerH = 0;
    TList layerList;
    size_t runLength = 0;  // the bottom run the same as the frame before's
    int runFrames = 0;     // frames that run kept its length

    std::unordered_map<SDL_Texture*, uint64_t> generations;
    uint64_t nextGeneration = 1;
    uint64_t skipped = 0;
    uint64_t layerCopies = 0;
    uint64_t sent = 0;
};

TFrame& Frame() {
    // Never destroyed: textures held by other statics are destroyed at exit after this file's
    // statics would be, and each destruction still tells the frame.
    static TFrame* const frame = new TFrame;
    return *frame;
}

// The generation of a destroyed texture's draws still kept for comparison: no live texture
// has it, so a new texture that SDL makes at the same address never matches them.
constexpr uint64_t kDestroyedGeneration = UINT64_MAX;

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

int Send(SDL_Renderer* renderer, const TList& list, const TDraw& draw) {
    if (SDL_GetRenderTarget(renderer) == nullptr) ++Frame().sent;
    ApplyState(renderer, draw.state);
    if (draw.texture != nullptr) {
        SDL_SetTextureColorMod(draw.texture, draw.colour.r, draw.colour.g, draw.colour.b);
        SDL_SetTextureAlphaMod(draw.texture, draw.colour.a);
        SDL_SetTextureBlendMode(draw.texture, draw.blend);
        // Setting the scale mode reaches the GPU at once (a texture bound, its filter set),
        // so only a mode that changed since the draw was kept is set.
        SDL_ScaleMode mode = draw.scaleMode;
        if (SDL_GetTextureScaleMode(draw.texture, &mode) != 0 || mode != draw.scaleMode) {
            SDL_SetTextureScaleMode(draw.texture, draw.scaleMode);
        }
    }
    switch (draw.kind) {
        case TKind::Clear:
        case TKind::Fill: {
            SDL_SetRenderDrawColor(renderer, draw.colour.r, draw.colour.g, draw.colour.b, draw.colour.a);
            SDL_SetRenderDrawBlendMode(renderer, draw.blend);
            if (draw.kind == TKind::Clear) return SDL_RenderClear(renderer);
            return SDL_RenderFillRect(renderer, draw.hasIntDst ? &draw.intDst : nullptr);
        }
        case TKind::Copy:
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

void DropLayer() {
    TFrame& frame = Frame();
    if (frame.layer != nullptr) {
        frame.generations.erase(frame.layer);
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
    frame.layer = layer;
    frame.layerRenderer = renderer;
    frame.layerW = frame.outputW;
    frame.layerH = frame.outputH;
    return true;
}

void SendLayer() {
    TFrame& frame = Frame();
    SDL_Renderer* renderer = frame.renderer;
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetTextureBlendMode(frame.layer, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, frame.layer, nullptr, nullptr);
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
    frame.passing = true;
    frame.lastValid = false;
    frame.list.Clear();
}

// Before a texture's pixels change: kept draws of it go first.
void Touch(SDL_Texture* texture) {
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
    frame.generations[texture] = frame.nextGeneration++;
}

}  // namespace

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
    if (frame.passing) {
        SDL_RenderClear(renderer);
        return;
    }
    NewDraw(renderer, TKind::Clear, nullptr);
}

bool EndWindowFrame() {
    TFrame& frame = Frame();
    if (!frame.open) return true;
    frame.open = false;
    SDL_Renderer* renderer = frame.renderer;
    if (frame.passing) {
        frame.lastValid = false;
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
    if (run == frame.runLength) {
        ++frame.runFrames;
    } else {
        frame.runLength = run;
        frame.runFrames = 1;
    }

    const TSavedState saved = Save(renderer);
    // Only a run that starts with a draw covering the output can be kept whole: what it
    // draws over is then the same in the kept texture and on the window.
    const bool covered = CoversOutput(list.draws[start], frame.outputW, frame.outputH);
    size_t next = start;
    if (covered && frame.runLength >= kMinKeptRun) {
        const bool layerFits = StartsWithLayer(list, start);
        const bool longer = layerFits && frame.runLength > frame.layerList.draws.size() &&
                            frame.runFrames >= kLongerRunFrames;
        if ((!layerFits && frame.runFrames >= kStableFrames) || longer) MakeLayer(list, start, frame.runLength);
    }
    if (covered && StartsWithLayer(list, start)) {
        SendLayer();
        next = start + frame.layerList.draws.size();
    }
    for (size_t i = next; i < list.draws.size(); ++i) Send(renderer, list, list.draws[i]);
    Restore(renderer, saved);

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

void InvalidateWindowFrame() { Frame().invalid = true; }

void ReleaseWindowFrame() {
    TFrame& frame = Frame();
    DropLayer();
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
    if (!on) DropLayer();
}

uint64_t GetSkippedWindowFrames() { return Frame().skipped; }
uint64_t GetKeptLayerCopies() { return Frame().layerCopies; }
uint64_t GetSentWindowDraws() { return Frame().sent; }
size_t GetWindowFrameTextureRecords() { return Frame().generations.size(); }

int FrameCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst) {
    return FrameCopyEx(renderer, texture, src, dst, 0.0, nullptr, SDL_FLIP_NONE);
}

int FrameCopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst,
                double degrees, const SDL_FPoint* centre, SDL_RendererFlip flip) {
    if (!Recording(renderer) || texture == nullptr) {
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
    return 0;
}

int FrameGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                  const int* indices, int indexCount) {
    if (!Recording(renderer) || vertices == nullptr || count < 0 || indexCount < 0) {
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
    if (!Recording(renderer)) return SDL_RenderFillRect(renderer, rect);
    TDraw& draw = NewDraw(renderer, TKind::Fill, nullptr);
    draw.hasIntDst = rect != nullptr;
    if (rect != nullptr) draw.intDst = *rect;
    return 0;
}

int FrameClear(SDL_Renderer* renderer) {
    if (!Recording(renderer)) return SDL_RenderClear(renderer);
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
    Touch(texture);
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
    for (TList* kept : {&frame.last, &frame.shown, &frame.layerList}) {
        for (TDraw& draw : kept->draws) {
            if (draw.texture == texture) draw.generation = kDestroyedGeneration;
        }
    }
    SDL_DestroyTexture(texture);
}

void FrameTextureChanged(SDL_Texture* texture) { Touch(texture); }
