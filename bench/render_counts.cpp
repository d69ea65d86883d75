/*
 * Counts what the program asks of the SDL renderer while passing each call on. The names follow
 * the linker's --wrap convention: a call to a wrapped SDL function lands in its __wrap_ twin,
 * which adds to global counters, then hands the same arguments to the __real_ one. Rectangle draws
 * go through CountRect and CountDraw to TargetPixels, which works out the area that lands on the
 * current target. The counters start at zero and only grow, so a span is measured as the
 * difference between two ReadRenderCounts results.
 */
#include "render_counts.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace {

// Atomic because a measuring thread may read them while the frame loop draws.
std::atomic<uint64_t> gPresents{0};
std::atomic<uint64_t> gDraws{0};
std::atomic<uint64_t> gPixels{0};
std::atomic<uint64_t> gUploads{0};
std::atomic<uint64_t> gTargetSwitches{0};
// Guards gRendererName, since a string cannot be read while another thread assigns it.
std::mutex gNameLock;
std::string gRendererName;

// Relaxed order is enough: no other data is published through a counter, so only the sum has to be
// right.
void Add(std::atomic<uint64_t>& counter, uint64_t n) { counter.fetch_add(n, std::memory_order_relaxed); }

// The part of a rectangle in render coordinates that lands on the target, in target pixels.
double TargetPixels(SDL_Renderer* renderer, double x, double y, double w, double h) {
    // Written as a negated test so that a NaN size also gives 0, along with empty and negative
    // ones.
    if (!(w > 0.0) || !(h > 0.0)) return 0.0;
    int targetW = 0;
    int targetH = 0;
    // With no render target set, the draw goes to the window's output, whose size then sets the
    // limits.
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) {
        SDL_QueryTexture(target, nullptr, nullptr, &targetW, &targetH);
    } else {
        SDL_GetRendererOutputSize(renderer, &targetW, &targetH);
    }
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer, &view);
    // The limits are relative to the viewport's corner, as are the clip rectangle and the draw's
    // own x and y; view.x and view.y come in only below.
    double left = 0.0;
    double top = 0.0;
    double right = view.w;
    double bottom = view.h;
    if (SDL_RenderIsClipEnabled(renderer) == SDL_TRUE) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer, &clip);
        left = std::max(left, static_cast<double>(clip.x));
        top = std::max(top, static_cast<double>(clip.y));
        right = std::min(right, static_cast<double>(clip.x) + clip.w);
        bottom = std::min(bottom, static_cast<double>(clip.y) + clip.h);
    }
    // Cut to the limits first, then move by the viewport and scale to target pixels. At scale 2
    // with a 400 wide view at 0, a rectangle from 390 to 410 is cut at 400 and covers pixels 780
    // to 800.
    const double x0 = (view.x + std::max(left, x)) * sx;
    const double y0 = (view.y + std::max(top, y)) * sy;
    const double x1 = (view.x + std::min(right, x + w)) * sx;
    const double y1 = (view.y + std::min(bottom, y + h)) * sy;
    const double cw = std::min(x1, static_cast<double>(targetW)) - std::max(x0, 0.0);
    const double ch = std::min(y1, static_cast<double>(targetH)) - std::max(y0, 0.0);
    // Both sides are tested, because two negative ones, from a rectangle outside in both
    // directions, would multiply to a positive area.
    return cw > 0.0 && ch > 0.0 ? cw * ch : 0.0;
}

// A draw that lands wholly off the target still counts as a draw, with 0 pixels. The fraction of a
// pixel is dropped for each draw.
void CountDraw(SDL_Renderer* renderer, double x, double y, double w, double h) {
    Add(gDraws, 1);
    Add(gPixels, static_cast<uint64_t>(TargetPixels(renderer, x, y, w, h)));
}

// A destination as SDL reads it: null is the whole render area.
template <typename Rect>
void CountRect(SDL_Renderer* renderer, const Rect* dst) {
    if (dst != nullptr) {
        CountDraw(renderer, dst->x, dst->y, dst->w, dst->h);
        return;
    }
    // The viewport's own corner is 0, 0 here, as TargetPixels adds its offset; the clip still
    // applies.
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer, &view);
    CountDraw(renderer, 0.0, 0.0, view.w, view.h);
}

}  // namespace

// Each counter is loaded on its own, so a reading taken in mid-frame can hold some of that frame's
// draws without its present.
TRenderCounts ReadRenderCounts() {
    TRenderCounts counts;
    counts.presents = gPresents.load(std::memory_order_relaxed);
    counts.draws = gDraws.load(std::memory_order_relaxed);
    counts.pixels = gPixels.load(std::memory_order_relaxed);
    counts.uploads = gUploads.load(std::memory_order_relaxed);
    counts.targetSwitches = gTargetSwitches.load(std::memory_order_relaxed);
    return counts;
}

// Returns a copy made under the lock; it is empty until a first present has named the renderer.
std::string PresentingRendererName() {
    std::lock_guard<std::mutex> hold(gNameLock);
    return gRendererName;
}

extern "C" {

// C linkage keeps these names unmangled, which the linker needs to match them to the SDL
// functions.
int __real_SDL_RenderCopy(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);
int __real_SDL_RenderCopyF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*);
int __real_SDL_RenderCopyEx(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*, double,
                            const SDL_Point*, SDL_RendererFlip);
int __real_SDL_RenderCopyExF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double,
                             const SDL_FPoint*, SDL_RendererFlip);
int __real_SDL_RenderGeometry(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
int __real_SDL_RenderFillRect(SDL_Renderer*, const SDL_Rect*);
int __real_SDL_RenderFillRectF(SDL_Renderer*, const SDL_FRect*);
int __real_SDL_RenderFillRects(SDL_Renderer*, const SDL_Rect*, int);
int __real_SDL_RenderClear(SDL_Renderer*);
int __real_SDL_UpdateTexture(SDL_Texture*, const SDL_Rect*, const void*, int);
void __real_SDL_UnlockTexture(SDL_Texture*);
SDL_Texture* __real_SDL_CreateTextureFromSurface(SDL_Renderer*, SDL_Surface*);
int __real_SDL_SetRenderTarget(SDL_Renderer*, SDL_Texture*);
void __real_SDL_RenderPresent(SDL_Renderer*);

int __wrap_SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_Rect* d) {
    CountRect(r, d);
    return __real_SDL_RenderCopy(r, t, s, d);
}

int __wrap_SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_FRect* d) {
    CountRect(r, d);
    return __real_SDL_RenderCopyF(r, t, s, d);
}

// A turned copy counts its unturned rectangle.
int __wrap_SDL_RenderCopyEx(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_Rect* d, double a,
                            const SDL_Point* c, SDL_RendererFlip f) {
    CountRect(r, d);
    return __real_SDL_RenderCopyEx(r, t, s, d, a, c, f);
}

int __wrap_SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_FRect* d, double a,
                             const SDL_FPoint* c, SDL_RendererFlip f) {
    CountRect(r, d);
    return __real_SDL_RenderCopyExF(r, t, s, d, a, c, f);
}

// Geometry counts the area of its triangles, in the share of their bounds that lands on the
// target.
int __wrap_SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int n, const int* idx,
                              int ni) {
    double area = 0.0;
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    // Without indices, each three vertices in a row make a triangle; a remainder of one or two is
    // ignored.
    const int triangles = idx != nullptr ? ni / 3 : n / 3;
    for (int i = 0; i < triangles; ++i) {
        const SDL_Vertex* p[3];
        for (int k = 0; k < 3; ++k) {
            const int at = idx != nullptr ? idx[i * 3 + k] : i * 3 + k;
            // An index outside the vertices is counted as vertex 0; the real call still gets the
            // indices as given.
            p[k] = (at >= 0 && at < n) ? &v[at] : &v[0];
            x0 = std::min(x0, static_cast<double>(p[k]->position.x));
            y0 = std::min(y0, static_cast<double>(p[k]->position.y));
            x1 = std::max(x1, static_cast<double>(p[k]->position.x));
            y1 = std::max(y1, static_cast<double>(p[k]->position.y));
        }
        // Half the cross product of two edges; the absolute value makes the winding order
        // irrelevant. Overlapping triangles add up, as each is filled.
        area += std::fabs((p[1]->position.x - p[0]->position.x) * (p[2]->position.y - p[0]->position.y) -
                          (p[2]->position.x - p[0]->position.x) * (p[1]->position.y - p[0]->position.y)) /
                2.0;
    }
    Add(gDraws, 1);
    if (triangles > 0 && x1 > x0 && y1 > y0) {
        float sx = 1.0f;
        float sy = 1.0f;
        SDL_RenderGetScale(r, &sx, &sy);
        // Scaled by both factors to be in target pixels, like the result of TargetPixels that it
        // divides.
        const double bounds = (x1 - x0) * (y1 - y0) * sx * sy;
        const double shown = TargetPixels(r, x0, y0, x1 - x0, y1 - y0);
        // An estimate that takes the triangles as spread evenly over their bounds. A triangle of
        // area 50 in bounds of 100, half of them on the target, counts 25 pixels at scale 1.
        Add(gPixels, static_cast<uint64_t>(area * sx * sy * (bounds > 0.0 ? shown / bounds : 0.0)));
    }
    return __real_SDL_RenderGeometry(r, t, v, n, idx, ni);
}

int __wrap_SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* d) {
    CountRect(r, d);
    return __real_SDL_RenderFillRect(r, d);
}

int __wrap_SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* d) {
    CountRect(r, d);
    return __real_SDL_RenderFillRectF(r, d);
}

int __wrap_SDL_RenderFillRects(SDL_Renderer* r, const SDL_Rect* d, int n) {
    // One call counts as n draws here, whereas a geometry call counts as one however many
    // triangles it has.
    for (int i = 0; i < n; ++i) CountRect(r, &d[i]);
    return __real_SDL_RenderFillRects(r, d, n);
}

// A clear fills the whole target, whatever the view and clip.
int __wrap_SDL_RenderClear(SDL_Renderer* r) {
    int w = 0;
    int h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(r)) {
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    } else {
        SDL_GetRendererOutputSize(r, &w, &h);
    }
    Add(gDraws, 1);
    // Widened before the multiplication, so that the product is not limited to the range of int.
    Add(gPixels, static_cast<uint64_t>(w) * static_cast<uint64_t>(h));
    return __real_SDL_RenderClear(r);
}

int __wrap_SDL_UpdateTexture(SDL_Texture* t, const SDL_Rect* rect, const void* pixels, int pitch) {
    Add(gUploads, 1);
    return __real_SDL_UpdateTexture(t, rect, pixels, pitch);
}

void __wrap_SDL_UnlockTexture(SDL_Texture* t) {
    // A locked texture's new pixels are handed over at the unlock, so the upload is counted there.
    Add(gUploads, 1);
    __real_SDL_UnlockTexture(t);
}

SDL_Texture* __wrap_SDL_CreateTextureFromSurface(SDL_Renderer* r, SDL_Surface* s) {
    Add(gUploads, 1);
    return __real_SDL_CreateTextureFromSurface(r, s);
}

int __wrap_SDL_SetRenderTarget(SDL_Renderer* r, SDL_Texture* t) {
    // Counts calls, not changes: setting the same target again, or going back to the window with
    // null, adds one too.
    Add(gTargetSwitches, 1);
    return __real_SDL_SetRenderTarget(r, t);
}

void __wrap_SDL_RenderPresent(SDL_Renderer* r) {
    Add(gPresents, 1);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) == 0 && info.name != nullptr) {
        std::lock_guard<std::mutex> hold(gNameLock);
        // Assigned only when it differs, so a steady renderer costs one comparison a frame.
        if (gRendererName != info.name) gRendererName = info.name;
    }
    __real_SDL_RenderPresent(r);
}

}  // extern "C"
