#pragma once
// The window frame's record of the draws it keeps, shared by window_frame.cpp (the record
// and its comparisons) and window_surface_draws.cpp (the draws the frame makes in memory
// on SDL's software renderer). Only those two include it.

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/turned_blit.h"

namespace window_frame_detail {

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
    // Drawn by SDL's software renderer as an upright copy, which places it in whole pixels
    // (its place and size scaled, then truncated): two such draws at the same whole pixels
    // draw the same, wherever their fractions lie.
    bool snapped = false;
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

// A change of a texture's pixels: a rectangle of them, or all.
struct TChange {
    uint64_t generation = 0;
    bool whole = true;
    SDL_Rect rect{0, 0, 0, 0};
};

struct TChanges {
    std::vector<TChange> latest;
    uint64_t forgottenUpTo = 0;  // changes up to this generation are no longer known
};

// The bottom runs of the latest frames that each were the same as the frame before's: the
// draws that stayed the same through a number of them are the shortest run of those.
class TRecentRuns {
public:
    void Add(size_t run) {
        mRuns[mNext] = run;
        mNext = (mNext + 1) % mRuns.size();
        mCount = std::min(mCount + 1, mRuns.size());
    }
    // Frames counted, at most kLongerRunFrames.
    size_t Frames() const { return mCount; }
    // The shortest run of the latest `frames` (at most those counted).
    size_t Shortest(size_t frames) const {
        const size_t n = std::min(frames, mCount);
        size_t shortest = SIZE_MAX;
        for (size_t i = 0; i < n; ++i) shortest = std::min(shortest, mRuns[(mNext + mRuns.size() - 1 - i) % mRuns.size()]);
        return n > 0 ? shortest : 0;
    }

private:
    std::array<size_t, kLongerRunFrames> mRuns{};
    size_t mNext = 0;
    size_t mCount = 0;
};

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

    // Whether the window's pixels are the last frame's, so that the next may draw only where
    // it differs.
    bool lastDrawn = false;
    // The software renderer's scratch for a turned picture's pixels (TwoPassGeometry).
    SDL_Texture* scratch = nullptr;
    SDL_Renderer* scratchRenderer = nullptr;
    Uint32 scratchFormat = SDL_PIXELFORMAT_UNKNOWN;
    int scratchW = 0;
    int scratchH = 0;
    std::vector<uint32_t> scratchPixels;  // the scratch read back for BlendOntoWindow
    std::vector<TTexelVertex> turnedTriangles;  // a turned picture's triangles (TurnedInMemory)
    bool software = false;  // the frame's renderer is SDL's software renderer
    // The areas the last frame drew, when it drew only those (else empty).
    std::vector<SDL_Rect> drawnAreas;
    // Textures a GPU frame drew unfiltered for a while, with the scale mode they had.
    std::vector<std::pair<SDL_Texture*, SDL_ScaleMode>> unfiltered;

    // The kept texture and the bottom draws it holds.
    SDL_Texture* layer = nullptr;
    SDL_Renderer* layerRenderer = nullptr;
    int layerW = 0;
    int layerH = 0;
    TList layerList;
    TRecentRuns runs;
    int framesSinceLayer = kLongerRunFrames;  // frames drawn since the kept texture was made

    std::unordered_map<SDL_Texture*, uint64_t> generations;
    // The latest changes of each texture's pixels, for the areas a frame draws anew.
    std::unordered_map<SDL_Texture*, TChanges> changes;
    uint64_t nextGeneration = 1;
    uint64_t skipped = 0;
    uint64_t layerCopies = 0;
    uint64_t layersMade = 0;
    uint64_t sent = 0;
    uint64_t partial = 0;
    uint64_t drawnPixels = 0;
};

// The generation of a destroyed texture's draws still kept for comparison: no live texture
// has it, so a new texture that SDL makes at the same address never matches them.
constexpr uint64_t kDestroyedGeneration = UINT64_MAX;

// A rectangle of whole output pixels.
struct TPixels {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t Area() const { return Empty() ? 0 : static_cast<int64_t>(x1 - x0) * (y1 - y0); }
    bool Contains(const TPixels& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }
    bool Meets(const TPixels& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};


TFrame& Frame();
// The generation of a texture's pixels; 0 for one never recorded.
uint64_t Generation(SDL_Texture* texture);
void ApplyState(SDL_Renderer* renderer, const TState& state);
// The whole pixels a snapped draw lands on.
SDL_Rect Snapped(const TDraw& draw);
TPixels Cut(const TPixels& a, const TPixels& b);
// What a draw may reach: its view, cut by its clip, in output pixels.
TPixels Visible(const TState& state);

// The draws the frame makes in memory on SDL's software renderer (window_surface_draws.cpp).
// A scratch target of the format and at least the size, kept from draw to draw.
SDL_Texture* Scratch(SDL_Renderer* renderer, Uint32 format, int w, int h);
// A blended turned picture of one colour; false: the draw goes to SDL as it is.
bool TwoPassGeometry(SDL_Renderer* renderer, const TList& list, const TDraw& draw, const TState& state);
// A modulated blended upright copy at its texture's own size; false: the draw goes to SDL.
bool FadedCopy(SDL_Renderer* renderer, const TDraw& draw, const TState& state);
// The texture's kept pixels go with it (destroyed), or all of them (the scratch dropped).
void ForgetTexels(SDL_Texture* texture);
void ForgetAllTexels();
void ForgetReadBack(SDL_Texture* texture);
void ForgetReadBacks();
size_t TexelCopyCount();
uint64_t FadedCopyCount();

}  // namespace window_frame_detail
