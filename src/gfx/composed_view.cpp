/*
 * Composes a stack of layers on the CPU into mOut and copies changed rectangles of it to a
 * texture. Update matches the new layers with the last ones by id, gathers the rectangles to
 * compose and to upload, runs ComposeRect over the first and Upload over the second; Draw then
 * copies the texture. Place must build a layer's sample tables before FindShown or ComposeRect
 * index them. mWhole ties the parts together: while it is set Draw shows nothing and the next
 * Update starts from scratch. PixelsOf supplies source pixels that layers may point into, and sets
 * mWhole when it drops a copy.
 */
#include "gfx/composed_view.h"

#include <algorithm>
#include <cmath>

#include "core/renderer.h"
#include "platform/window_frame.h"

namespace {

constexpr uint32_t kNoModulation = 0xFFFFFFFFu;
// More than this share of the view to compose again: compose it whole in one pass.
constexpr double kWholeShare = 0.6;
// Textures read back and kept (the view's net and number sheet, with room for a change).
constexpr size_t kReadBackKept = 4;

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    // Edges are added in 64 bits because a far zoomed destination can pass the int range: x
    // 2000000000 plus w 1000000000 would overflow. The result fits again, as it is no larger than
    // either input.
    const int64_t x0 = std::max<int64_t>(a.x, b.x);
    const int64_t y0 = std::max<int64_t>(a.y, b.y);
    const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(a.x) + a.w, static_cast<int64_t>(b.x) + b.w);
    const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(a.y) + a.h, static_cast<int64_t>(b.y) + b.h);
    if (x1 <= x0 || y1 <= y0) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

// An empty rectangle adds nothing, wherever its corner is: {0, 0, 0, 0} with {50, 50, 10, 10}
// stays {50, 50, 10, 10} instead of stretching to the origin.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// The source pixel (pair) behind destination pixel j of a copy of `length` source pixels
// from `start` stretched over `span` destination pixels, as SDL's software stretch picks
// it: nearest takes the pixel under the destination pixel's centre; linear maps centres
// onto centres and holds the edge pixels beyond them.
template <typename Sample>
Sample AxisSample(int64_t j, int32_t start, int32_t length, int32_t span, bool linear) {
    Sample s;
    // Source pixels per destination pixel in 16.16 fixed point; span must not be zero, which Place
    // sees to. For 2 source pixels over 4, step is 32768 and nearest picks 0, 0, 1, 1 for j = 0 to
    // 3.
    const int64_t step = (static_cast<int64_t>(length) << 16) / span;
    if (!linear) {
        const int64_t at = std::min<int64_t>((step / 2 + j * step) >> 16, length - 1);
        s.first = s.second = start + static_cast<int32_t>(at);
        return s;
    }
    // With the same 2 over 4, the positions are -16384, 16384, 49152 and 81920: the first holds
    // pixel 0, the next two mix 0 and 1 with weights 64 and 192, the last holds pixel 1. Held
    // edges keep weight 0 and first equal to second, so no index leaves the source.
    const int64_t position = (32768LL * length) / span - 32768 + j * step;
    if (position < 0) {
        s.first = s.second = start;
        return s;
    }
    const int64_t at = position >> 16;
    if (at + 1 >= length) {
        s.first = s.second = start + length - 1;
        return s;
    }
    s.first = start + static_cast<int32_t>(at);
    s.second = s.first + 1;
    s.weight = static_cast<uint32_t>((position & 0xFFFF) >> 8);
    return s;
}

// Both pixels weighted, all four channels at once: w is the second's weight of 256.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
    // Two channels share one multiplication, each with 8 free bits above it. The weights add up to
    // 256, so a sum is at most 255 * 256 = 65280 and cannot carry into its neighbour. The odd
    // channels are shifted down before the product, which leaves their results already in place.
    const uint32_t keep = 256 - w;
    const uint32_t even = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const uint32_t odd = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return even | odd;
}

inline uint32_t LerpByte(uint32_t a, uint32_t b, uint32_t w) { return (a * (256 - w) + b * w) >> 8; }

// Rounds down: 200 by 128 gives 100. A factor of 255 gives the value back unchanged, which is why
// Modulate may skip the work for kNoModulation.
inline uint32_t ModulateByte(uint32_t value, uint32_t by) { return value * by / 255; }

inline uint32_t Modulate(uint32_t p, uint32_t m) {
    if (m == kNoModulation) return p;
    return ModulateByte(p & 0xFF, m & 0xFF) | (ModulateByte((p >> 8) & 0xFF, (m >> 8) & 0xFF) << 8) |
           (ModulateByte((p >> 16) & 0xFF, (m >> 16) & 0xFF) << 16) | (ModulateByte(p >> 24, m >> 24) << 24);
}

// What is left uncovered of a pixel that an opaque top layer gave its final value.
constexpr float kFinished = -1.0f;

// Swaps the lowest and third bytes and leaves alpha and green alone: 0xFF0000C8 becomes
// 0xFFC80000.
inline uint32_t ToArgb(uint32_t abgr) {
    return (abgr & 0xFF00FF00u) | ((abgr & 0xFFu) << 16) | ((abgr >> 16) & 0xFFu);
}

inline uint32_t ToByte(float v) {
    const float rounded = v + 0.5f;
    // The negated test also catches NaN, whose conversion to an integer would be undefined.
    if (!(rounded > 0.0f)) return 0;
    if (rounded >= 255.0f) return 255;
    return static_cast<uint32_t>(rounded);
}

}  // namespace

// Dropping the layers also drops their pointers into source pixels, so those are not read again.
// mOut and the copies in mReadBack stay.
void TComposedView::Reset() {
    mWhole = true;
    mLayers.clear();
    mPending.clear();
}

void TComposedView::MarkChanged(int32_t id, const SDL_Rect& sourceRect) {
    // With a whole composition due, the sources are read again anyway.
    if (mWhole || Empty(sourceRect)) return;
    for (TPlacedLayer& placed : mLayers) {
        if (placed.layer.id != id) continue;
        // Where it has pixels is read again.
        placed.shownColumns.clear();
        // The full reach is queued, not just the columns now shown: pixels that have turned
        // transparent must be composed again too, and a fresh table would leave them out. The
        // rectangle is in view pixels under the present placement; if that changes before the next
        // Update, everything is composed and the queue is dropped.
        const SDL_Rect reach = CoveredBy(placed, sourceRect);
        if (!Empty(reach)) mPending.push_back(reach);
    }
}

// Modulation is left out because Update handles it more cheaply. Sources are compared by pointer,
// not content, so pixels rewritten in place go unnoticed here unless MarkChanged is called.
bool TComposedView::SamePlacement(const TComposedLayer& a, const TComposedLayer& b) const {
    return a.pixels == b.pixels && a.alpha == b.alpha && a.width == b.width && a.height == b.height &&
           a.pitch == b.pitch && SameRect(a.source, b.source) && SameRect(a.dest, b.dest) && SameRect(a.clip, b.clip) &&
           a.linear == b.linear;
}

void TComposedView::Place(TPlacedLayer& placed) const {
    const TComposedLayer& layer = placed.layer;
    // Everything derived is cleared before the early returns, so a layer that draws nothing ends
    // with an empty covered rectangle, which the other methods test before touching the tables.
    placed.columns.clear();
    placed.rows.clear();
    placed.shownColumns.clear();
    placed.covered = SDL_Rect{0, 0, 0, 0};
    // SDL draws the part of the source rectangle that lies on the texture over the whole
    // destination.
    const SDL_Rect source = Intersect(layer.source, SDL_Rect{0, 0, layer.width, layer.height});
    placed.source = source;
    // Also keeps a zero destination size from reaching the divisions in AxisSample.
    if (Empty(source) || Empty(layer.dest) || (layer.pixels == nullptr && layer.alpha == nullptr)) return;
    SDL_Rect covered = Intersect(layer.dest, SDL_Rect{0, 0, mPlace.w, mPlace.h});
    if (!Empty(layer.clip)) covered = Intersect(covered, layer.clip);
    if (Empty(covered)) return;
    placed.covered = covered;
    placed.columns.reserve(static_cast<size_t>(covered.w));
    // Samples are counted from the uncut destination's edge, while the table starts at covered.x.
    // With dest.x at -30, view column 0 is entry 0 but samples as j = 30, so cutting at the view's
    // edge does not shift the picture.
    for (int32_t x = covered.x; x < covered.x + covered.w; ++x) {
        placed.columns.push_back(
            AxisSample<TAxisSample>(x - layer.dest.x, source.x, source.w, layer.dest.w, layer.linear));
    }
    placed.rows.reserve(static_cast<size_t>(covered.h));
    for (int32_t y = covered.y; y < covered.y + covered.h; ++y) {
        placed.rows.push_back(
            AxisSample<TAxisSample>(y - layer.dest.y, source.y, source.h, layer.dest.h, layer.linear));
    }
}

SDL_Rect TComposedView::CoveredBy(const TPlacedLayer& placed, const SDL_Rect& sourceRect) const {
    const TComposedLayer& layer = placed.layer;
    const SDL_Rect& source = placed.source;
    if (Empty(placed.covered) || Empty(source)) return SDL_Rect{0, 0, 0, 0};
    // A source pixel reaches the destination pixels whose sample lies within one pixel of
    // it; one more destination pixel on each side covers the rounding.
    const double sx = static_cast<double>(layer.dest.w) / source.w;
    const double sy = static_cast<double>(layer.dest.h) / source.h;
    // For 10 source pixels over 20, a change of column 3 alone gives floor(2 * 2) - 1 = 3 to
    // ceil(5 * 2) + 1 = 11, so columns 3 to 10. Linear sampling really touches 5 to 8; the surplus
    // costs a little work, a missing column would leave old pixels on screen.
    const double x0 = std::floor((sourceRect.x - source.x - 1) * sx) - 1.0;
    const double x1 = std::ceil((sourceRect.x + sourceRect.w - source.x + 1) * sx) + 1.0;
    const double y0 = std::floor((sourceRect.y - source.y - 1) * sy) - 1.0;
    const double y1 = std::ceil((sourceRect.y + sourceRect.h - source.y + 1) * sy) + 1.0;
    // Converting a double outside the int range is undefined, so extreme zooms are limited first.
    // The cut to the covered part follows.
    const auto clamp = [](double v) { return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9)); };
    const SDL_Rect reach{clamp(layer.dest.x + x0), clamp(layer.dest.y + y0), clamp(x1 - x0), clamp(y1 - y0)};
    return Intersect(reach, placed.covered);
}

void TComposedView::FindShown(TPlacedLayer& placed) {
    const SDL_Rect& cov = placed.covered;
    // A filled table is a cached answer. It depends on the source's alpha and the sample tables
    // but not on modulation, so it survives a colour change; Place and MarkChanged empty it to
    // force a new scan.
    if (!placed.shownColumns.empty() || Empty(cov)) return;
    const TComposedLayer& layer = placed.layer;
    const SDL_Rect& source = placed.source;
    // The first and last source column of each source row whose alpha is not none.
    std::vector<std::pair<int32_t, int32_t>> sourceRows(static_cast<size_t>(source.h), {INT32_MAX, INT32_MIN});
    const size_t pitch = static_cast<size_t>(layer.pitch);
    for (int32_t r = 0; r < source.h; ++r) {
        const size_t row = static_cast<size_t>(source.y + r) * pitch + static_cast<size_t>(source.x);
        auto& [first, last] = sourceRows[static_cast<size_t>(r)];
        // Just the outer bounds are kept. Transparent holes between them are passed over pixel by
        // pixel in ComposeRect.
        for (int32_t c = 0; c < source.w; ++c) {
            const bool shown = layer.pixels != nullptr ? (layer.pixels[row + static_cast<size_t>(c)] >> 24) != 0
                                                       : layer.alpha[row + static_cast<size_t>(c)] != 0;
            if (!shown) continue;
            first = std::min(first, source.x + c);
            last = source.x + c;
        }
    }
    placed.shownColumns.assign(static_cast<size_t>(cov.h), {0, 0});
    for (int32_t k = 0; k < cov.h; ++k) {
        const TAxisSample& row = placed.rows[static_cast<size_t>(k)];
        const auto& a = sourceRows[static_cast<size_t>(row.first - source.y)];
        const auto& b = sourceRows[static_cast<size_t>(row.second - source.y)];
        // A view row may blend two source rows, so their bounds are merged. A blank row holds
        // INT32_MAX and INT32_MIN and yields to the other; if both are blank, first exceeds last
        // and the entry stays {0, 0}, an empty run.
        const int32_t first = std::min(a.first, b.first);
        const int32_t last = std::max(a.second, b.second);
        if (first > last) continue;
        // A view column samples source columns `first` to `second`, both rising with it: the
        // columns that sample a shown one are one run.
        const auto begin = std::partition_point(placed.columns.begin(), placed.columns.end(),
                                                [&](const TAxisSample& c) { return c.second < first; });
        const auto end = std::partition_point(begin, placed.columns.end(),
                                              [&](const TAxisSample& c) { return c.first <= last; });
        // With 2 source columns over 4 view columns sampled as 0, 0, 1, 1 and only source column 1
        // shown, begin is 2 and end is 4, giving the run {2, 4} when cov.x is 0.
        placed.shownColumns[static_cast<size_t>(k)] = {cov.x + static_cast<int32_t>(begin - placed.columns.begin()),
                                                       cov.x + static_cast<int32_t>(end - placed.columns.begin())};
    }
}

void TComposedView::AddShown(TPlacedLayer& placed, std::vector<SDL_Rect>& rects) const {
    // View rows a band holds: few enough that a region's outline is followed, enough that
    // a band's row of layers is not walked for a handful of pixels.
    constexpr int32_t kBandRows = 16;
    FindShown(placed);
    const SDL_Rect& cov = placed.covered;
    // A layer 40 rows high gives bands of 16, 16 and 8 rows. A band takes the widest reach of its
    // rows, and one without pixels keeps x0 above x1 and adds no rectangle.
    for (int32_t band = 0; band < cov.h; band += kBandRows) {
        const int32_t rows = std::min(kBandRows, cov.h - band);
        int32_t x0 = INT32_MAX;
        int32_t x1 = INT32_MIN;
        for (int32_t k = band; k < band + rows; ++k) {
            const auto& [first, end] = placed.shownColumns[static_cast<size_t>(k)];
            if (first >= end) continue;
            x0 = std::min(x0, first);
            x1 = std::max(x1, end);
        }
        if (x0 < x1) rects.push_back(SDL_Rect{x0, cov.y + band, x1 - x0, rows});
    }
}

// True means the old contents cannot be relied on, so the caller must compose everything. It is
// also true when creation failed, so mTexture has to be tested afterwards.
bool TComposedView::EnsureTexture() {
    if (mTexture) {
        const bool sameSize = static_cast<int32_t>(mTexture->GetWidth()) == mPlace.w &&
                              static_cast<int32_t>(mTexture->GetHeight()) == mPlace.h;
        if (sameSize) return false;
        mTexture.Reset();
    }
    mTexture = CreateBlankTexture(mPlace.w, mPlace.h, 1, SDL_PIXELFORMAT_ARGB8888);
    return true;
}

void TComposedView::Update(const SDL_Rect& place, std::optional<uint32_t> backdrop,
                           std::vector<TComposedLayer> layers) {
    // Off the texture's thread nothing is touched: queued changes and mWhole wait for a later
    // call.
    if (!IsTextureThread()) return;
    // A backdrop that is not opaque cannot stand for what lies under the view.
    if (backdrop && (*backdrop >> 24) != 0xFF) backdrop.reset();
    // Must be worked out before mPlace and mBackdrop are overwritten below.
    bool whole = mWhole || !SameRect(place, mPlace) || backdrop != mBackdrop;
    mPlace = place;
    mBackdrop = backdrop;
    if (Empty(mPlace)) {
        mTexture.Reset();
        mLayers.clear();
        mPending.clear();
        mWhole = true;
        return;
    }
    if (EnsureTexture()) whole = true;
    if (!mTexture) {
        // mPlace and mBackdrop already hold the new values, so without this flag the next call
        // could take the view for unchanged and never fill the texture.
        mWhole = true;
        return;
    }

    // Where the texture changes (each changed layer's rectangle, one upload each, so that
    // the frame redraws what it did before) and the bands in them composed again.
    std::vector<SDL_Rect> dirty;
    std::vector<SDL_Rect> compose;
    std::vector<TPlacedLayer> placed(layers.size());
    if (!whole) {
        // A stack holds a handful of layers: the first of the last update's with the id.
        const auto previousIndex = [this](int32_t id) {
            size_t i = 0;
            while (i < mLayers.size() && mLayers[i].layer.id != id) ++i;
            return i;
        };
        std::vector<bool> kept(mLayers.size(), false);
        // Kept layers must appear in their old order. With ids 7, 8, 9 before and 7, 9, 8 now, the
        // old indices run 0, 2, 1; the step back from 2 to 1 shows a swap and forces a whole
        // composition. Layers added or removed in between do not disturb the test.
        size_t lastKept = 0;
        bool first = true;
        for (size_t i = 0; i < layers.size() && !whole; ++i) {
            const size_t found = previousIndex(layers[i].id);
            if (found == mLayers.size()) {
                placed[i].layer = layers[i];
                Place(placed[i]);
                dirty.push_back(placed[i].covered);
                AddShown(placed[i], compose);
                continue;
            }
            TPlacedLayer& old = mLayers[found];
            // A layer moved, resampled, or swapped with another: everything under it changes.
            if (!SamePlacement(old.layer, layers[i]) || (!first && found < lastKept)) {
                whole = true;
                break;
            }
            first = false;
            lastKept = found;
            kept[found] = true;
            if (old.layer.modulate != layers[i].modulate) {
                // Two lists with different aims: dirty gets the whole rectangle for the upload,
                // compose gets just the bands where the colour can show.
                dirty.push_back(old.covered);
                AddShown(old, compose);
            }
            // The tables move over instead of being built again, which leaves the old entry spent.
            // An id may therefore stand for one layer in a stack, and kept stops the loop below
            // from reading entries already moved.
            placed[i] = std::move(old);
            placed[i].layer.modulate = layers[i].modulate;
        }
        // What is left in mLayers has gone from the stack. Its bands must be gathered now, before
        // the list is replaced; if its table was emptied by MarkChanged, they are read from its
        // source, which must still be readable.
        for (size_t i = 0; i < mLayers.size() && !whole; ++i) {
            if (kept[i]) continue;
            dirty.push_back(mLayers[i].covered);
            AddShown(mLayers[i], compose);
        }
    }
    if (whole) {
        for (size_t i = 0; i < layers.size(); ++i) {
            // Starts from a blank entry because the loop above may have moved old tables in before
            // it gave up.
            placed[i] = TPlacedLayer{};
            placed[i].layer = layers[i];
            Place(placed[i]);
        }
    }
    // ComposeRect walks mLayers, so the new stack has to be in place before any composing.
    mLayers = std::move(placed);

    if (!whole) {
        dirty.insert(dirty.end(), mPending.begin(), mPending.end());
        compose.insert(compose.end(), mPending.begin(), mPending.end());
        // Overlapping rectangles count more than once, as they would be composed more than once.
        // In a view of 100 by 100, rectangles adding up to 6500 pixels exceed 6000 and one whole
        // pass is made instead.
        double area = 0.0;
        for (const SDL_Rect& r : compose) area += static_cast<double>(std::max(0, r.w)) * std::max(0, r.h);
        if (area > kWholeShare * static_cast<double>(mPlace.w) * mPlace.h) whole = true;
    }
    mPending.clear();
    mWhole = false;

    const SDL_Rect all{0, 0, mPlace.w, mPlace.h};
    if (whole) {
        // Measured afresh, so this is where the content rectangle can shrink.
        mContent = SDL_Rect{0, 0, 0, 0};
        for (const TPlacedLayer& layer : mLayers) mContent = Union(mContent, layer.covered);
        ComposeRect(all);
        Upload(all);
        ++mWholeCompositions;
    } else {
        for (const SDL_Rect& r : compose) {
            const SDL_Rect inside = Intersect(r, all);
            if (!Empty(inside)) ComposeRect(inside);
        }
        // Uploads wait until all composing is done, since one dirty rectangle may span several
        // bands. Pixels between the bands come from mOut as an earlier composition left them.
        for (const SDL_Rect& r : dirty) {
            const SDL_Rect inside = Intersect(r, all);
            if (Empty(inside)) continue;
            // Grows only: the area of a layer that left stays included, as transparent pixels,
            // until the next whole composition.
            mContent = Union(mContent, inside);
            Upload(inside);
        }
    }
    SDL_SetTextureBlendMode(mTexture->GetSdlTexture(), mBackdrop ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void TComposedView::ComposeRect(const SDL_Rect& rect) {
    const size_t width = static_cast<size_t>(rect.w);
    const size_t viewWidth = static_cast<size_t>(mPlace.w);
    // At an unchanged size this keeps the finished pixels, on which partial composition rests. A
    // changed size comes with a whole composition, which overwrites them all. The rectangle must
    // lie inside the view; Update cuts it to fit.
    mOut.resize(viewWidth * static_cast<size_t>(mPlace.h));
    mRowColour.resize(width * 3);
    mRowLeft.resize(width);
    float backdrop[3] = {0.0f, 0.0f, 0.0f};
    if (mBackdrop) {
        // Taken lowest byte first, the same channel order as the colour sums below.
        for (int c = 0; c < 3; ++c) backdrop[c] = static_cast<float>((*mBackdrop >> (8 * c)) & 0xFF);
    }

    // MarkChanged may have emptied a table, and the row loop indexes it without a check.
    for (TPlacedLayer& placed : mLayers) FindShown(placed);

    for (int32_t y = rect.y; y < rect.y + rect.h; ++y) {
        uint32_t* out = &mOut[static_cast<size_t>(y) * viewWidth + static_cast<size_t>(rect.x)];
        std::fill(mRowColour.begin(), mRowColour.end(), 0.0f);
        std::fill(mRowLeft.begin(), mRowLeft.end(), 1.0f);
        // Top layer first: what an opaque pixel hides is never sampled. Each layer adds its
        // colour times its alpha times what the layers above it left uncovered.
        for (auto it = mLayers.rbegin(); it != mLayers.rend(); ++it) {
            const TPlacedLayer& placed = *it;
            const SDL_Rect& cov = placed.covered;
            if (y < cov.y || y >= cov.y + cov.h) continue;
            // Only the columns where the layer has pixels: elsewhere it adds nothing.
            const auto& [shownFrom, shownTo] = placed.shownColumns[static_cast<size_t>(y - cov.y)];
            const int32_t x0 = std::max(rect.x, shownFrom);
            const int32_t x1 = std::min(rect.x + rect.w, shownTo);
            if (x0 >= x1) continue;
            const TComposedLayer& layer = placed.layer;
            const TAxisSample& row = placed.rows[static_cast<size_t>(y - cov.y)];
            const size_t pitch = static_cast<size_t>(layer.pitch);
            for (int32_t x = x0; x < x1; ++x) {
                const size_t at = static_cast<size_t>(x - rect.x);
                float& left = mRowLeft[at];
                if (left <= 0.0f) continue;  // covered, or finished
                const TAxisSample& column = placed.columns[static_cast<size_t>(x - cov.x)];
                uint32_t pixel = 0;
                if (layer.pixels != nullptr) {
                    const uint32_t* r0 = layer.pixels + static_cast<size_t>(row.first) * pitch;
                    if (!layer.linear) {
                        pixel = r0[column.first];
                    } else {
                        const uint32_t* r1 = layer.pixels + static_cast<size_t>(row.second) * pitch;
                        // Blends down the two columns first, then across. The nearest branch needs
                        // one read, because first and second are equal there.
                        const uint32_t a = Lerp(r0[column.first], r1[column.first], row.weight);
                        const uint32_t b = Lerp(r0[column.second], r1[column.second], row.weight);
                        pixel = Lerp(a, b, column.weight);
                    }
                    pixel = Modulate(pixel, layer.modulate);
                } else {
                    const uint8_t* r0 = layer.alpha + static_cast<size_t>(row.first) * pitch;
                    uint32_t alpha = r0[column.first];
                    if (layer.linear) {
                        const uint8_t* r1 = layer.alpha + static_cast<size_t>(row.second) * pitch;
                        const uint32_t a = LerpByte(r0[column.first], r1[column.first], row.weight);
                        const uint32_t b = LerpByte(r0[column.second], r1[column.second], row.weight);
                        alpha = LerpByte(a, b, column.weight);
                    }
                    // The source byte acts as coverage and the colour comes whole from the
                    // modulation: coverage 128 under modulation alpha 128 gives alpha 64.
                    pixel = (ModulateByte(alpha, layer.modulate >> 24) << 24) | (layer.modulate & 0x00FFFFFFu);
                }
                const uint32_t alpha = pixel >> 24;
                if (alpha == 0) continue;
                if (alpha == 255 && left >= 1.0f) {
                    // Opaque and on top: the pixel as it is, nothing to blend.
                    out[at] = ToArgb(pixel);
                    // The negative mark does two jobs: lower layers skip the pixel as covered, and
                    // the closing loop leaves it alone. A plain 0 would let that loop overwrite it
                    // with the empty colour sums.
                    left = kFinished;
                    continue;
                }
                // Example: a top value of 200 at alpha 128 takes a share of 0.502 and leaves
                // 0.498. An opaque 100 beneath takes all of that, so the sum is 100.4 + 49.8,
                // which rounds to 150.
                const float share = alpha == 255 ? left : left * static_cast<float>(alpha) / 255.0f;
                float* colour = &mRowColour[at * 3];
                colour[0] += share * static_cast<float>(pixel & 0xFF);
                colour[1] += share * static_cast<float>((pixel >> 8) & 0xFF);
                colour[2] += share * static_cast<float>((pixel >> 16) & 0xFF);
                left = alpha == 255 ? 0.0f : left - share;
            }
        }
        // What is still uncovered shows the backdrop, or stays see-through; the texture
        // takes straight (not premultiplied) ARGB8888.
        for (size_t i = 0; i < width; ++i) {
            const float left = mRowLeft[i];
            // An exact float comparison works because the mark is assigned and never calculated
            // with.
            if (left == kFinished) continue;
            const float* colour = &mRowColour[i * 3];
            float c[3] = {colour[0], colour[1], colour[2]};
            uint32_t alpha = 255;
            if (mBackdrop) {
                for (int k = 0; k < 3; ++k) c[k] += left * backdrop[k];
            } else if (left > 0.0f) {
                // The sums are weighted by coverage, so they are divided by it to get straight
                // colour: 200 at alpha 128 summed to 100.4, and 100.4 / 0.502 is 200 again. Where
                // alpha rounds to 0 the pixel is cleared first, which also avoids dividing by zero
                // where no layer drew.
                const float covered = 1.0f - left;
                alpha = ToByte(covered * 255.0f);
                if (alpha == 0) {
                    out[i] = 0;
                    continue;
                }
                for (float& v : c) v /= covered;
            }
            // The lowest channel of the sums goes to bits 16 to 23, the same swap as in ToArgb.
            out[i] = (alpha << 24) | (ToByte(c[0]) << 16) | (ToByte(c[1]) << 8) | ToByte(c[2]);
        }
    }
    mComposedPixels += static_cast<int64_t>(rect.w) * rect.h;
}

void TComposedView::Upload(const SDL_Rect& rect) {
    // The data starts at the rectangle's first pixel but steps by full view rows: in a view 100
    // wide, a rectangle at 10, 2 starts at element 210 with 400 bytes to the next row.
    const size_t at = static_cast<size_t>(rect.y) * static_cast<size_t>(mPlace.w) + static_cast<size_t>(rect.x);
    mTexture->UpdateRegion(&rect, mOut.data() + at, mPlace.w * 4);
}

void TComposedView::Draw() {
    // mWhole is set after Reset, or when PixelsOf dropped a copy; the texture is then out of step
    // with the layers and is not shown until Update has run.
    if (!mTexture || mWhole) return;
    SDL_Renderer* renderer = GetSdlRenderer();
    if (renderer == nullptr) return;
    const SDL_Rect source = mBackdrop ? SDL_Rect{0, 0, mPlace.w, mPlace.h} : mContent;
    if (Empty(source)) return;
    // The source offset is added to the place and the size is the same, so pixels land one to one.
    // That holds only at render scale 1, hence the scale is put aside below.
    const SDL_FRect dest{static_cast<float>(mPlace.x + source.x), static_cast<float>(mPlace.y + source.y),
                         static_cast<float>(source.w), static_cast<float>(source.h)};
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    SDL_RenderSetClipRect(renderer, nullptr);
    FrameCopy(renderer, mTexture->GetSdlTexture(), &source, &dest);
    SDL_RenderSetScale(renderer, scaleX, scaleY);
}

const TTexturePixels* TComposedView::PixelsOf(const TTextureHandle& texture) {
    if (!texture || texture->GetSdlTexture() == nullptr || !IsTextureThread()) return nullptr;
    // Found by identity, so a hit returns the pixels as first read, whatever has been drawn into
    // the texture since.
    for (const auto& copy : mReadBack) {
        if (copy->texture.Get() == texture.Get()) return copy.get();
    }
    SDL_Renderer* renderer = GetSdlRenderer();
    if (renderer == nullptr) return nullptr;
    SDL_Texture* source = texture->GetSdlTexture();
    int w = 0;
    int h = 0;
    if (SDL_QueryTexture(source, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (target == nullptr) return nullptr;

    // The frame being drawn keeps its target and its state.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    SDL_RenderGetClipRect(renderer, &clip);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(source, &mode);

    auto copy = std::make_unique<TTexturePixels>();
    copy->texture = texture;
    copy->width = w;
    copy->height = h;
    copy->linear = mode != SDL_ScaleModeNearest;
    copy->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    bool read = false;
    // If the target cannot be set, the state has not been touched and there is nothing to put
    // back; read stays false.
    if (FrameSetTarget(renderer, target) == 0) {
        SDL_RenderSetScale(renderer, 1.0f, 1.0f);
        SDL_RenderSetViewport(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, nullptr);
        // Without blending or modulation the texture's own values arrive, alpha included.
        // Otherwise they would mix with the new target's undefined contents.
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        read = FrameCopy(renderer, source, nullptr, nullptr) == 0 &&
               FrameReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, copy->pixels.data(), w * 4) == 0;
        // Put back whether or not the read worked. The render target comes before scale, viewport
        // and clip, because these apply to the target in use.
        SDL_SetTextureBlendMode(source, blend);
        SDL_SetTextureColorMod(source, r, g, b);
        SDL_SetTextureAlphaMod(source, a);
        FrameSetTarget(renderer, previous);
        SDL_RenderSetScale(renderer, scaleX, scaleY);
        SDL_RenderSetViewport(renderer, &viewport);
        SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    }
    FrameDestroyTexture(target);
    if (!read) return nullptr;
    // The oldest read goes first, however recently it was used.
    if (mReadBack.size() >= kReadBackKept) {
        // A layer of the last composition may point into the oldest copy.
        mReadBack.erase(mReadBack.begin());
        mWhole = true;
    }
    mReadBack.push_back(std::move(copy));
    // The pointer survives growth of the list, since the copies are held separately, but a later
    // call that reads a new texture may drop the copy behind it.
    return mReadBack.back().get();
}

bool SamplesLinear(const TTextureHandle& texture) {
    if (!texture || texture->GetSdlTexture() == nullptr) return false;
    // Preset to nearest, so a failed query answers false.
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(texture->GetSdlTexture(), &mode);
    return mode != SDL_ScaleModeNearest;
}

bool NewTexturesSampleLinear() {
    // SDL's own reading of the hint: unset, "0" or "nearest" keep the nearest pixel.
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
    // Just the first character is tested for '0'. Other values, such as "1", "linear" or "best",
    // answer true.
    if (hint == nullptr || *hint == '0' || SDL_strcasecmp(hint, "nearest") == 0) return false;
    return true;
}

// Truncation goes toward zero: 7 at scale 1.5 gives 10, and -0.5 gives 0, not -1. The product must
// fit 32 bits.
int32_t LogicalToDevice(float value, float scale) { return static_cast<int32_t>(scale * value); }

// At scale 1.5, x 3 becomes 5 (4.5 up) and w 5 becomes 7 (7.5 down). Negative sizes come out as 0;
// note that an empty clip in TComposedLayer stands for the whole view.
SDL_Rect LogicalClipToDevice(const SDL_Rect& r, float scaleX, float scaleY) {
    return SDL_Rect{static_cast<int>(std::ceil(static_cast<double>(r.x) * scaleX)),
                    static_cast<int>(std::ceil(static_cast<double>(r.y) * scaleY)),
                    std::max(0, static_cast<int>(std::floor(static_cast<double>(r.w) * scaleX))),
                    std::max(0, static_cast<int>(std::floor(static_cast<double>(r.h) * scaleY)))};
}
