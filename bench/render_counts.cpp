#include "render_counts.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "gfx/texture_cache.h"

namespace {

std::atomic<uint64_t> gPresents{0};
std::atomic<uint64_t> gDraws{0};
std::atomic<uint64_t> gPixels{0};
std::atomic<uint64_t> gUploads{0};
std::atomic<uint64_t> gTargetSwitches{0};
// Presents that came more than a frame and a quarter of 60 Hz after the one before.
std::atomic<uint64_t> gLatePresents{0};
std::chrono::steady_clock::time_point gLastPresent;
std::mutex gNameLock;
std::string gRendererName;

void Add(std::atomic<uint64_t>& counter, uint64_t n) { counter.fetch_add(n, std::memory_order_relaxed); }

// The draw profile: the time each kind of draw on the window takes, the renderer flushed
// (and on OpenGL finished) before and after it, summed by texture, kind and size.
std::atomic<int> gProfileState{0};  // 0 off, 1 asked to start, 2 running, 3 asked to report
std::FILE* gProfileOut = nullptr;
struct TProfileKey {
    SDL_Texture* texture;
    int kind;
    int w;
    int h;
    int blend;
    bool operator<(const TProfileKey& o) const {
        return std::tie(texture, kind, w, h, blend) < std::tie(o.texture, o.kind, o.w, o.h, o.blend);
    }
};
struct TProfileEntry {
    uint64_t count = 0;
    double seconds = 0.0;
    double pixels = 0.0;
};
std::map<TProfileKey, TProfileEntry> gProfile;
uint64_t gProfileFrames = 0;
double gProfilePresent = 0.0;
double gProfileFrameTime = 0.0;
std::chrono::steady_clock::time_point gProfileLastPresent;

using TGlFinish = void (*)();
TGlFinish gGlFinish = nullptr;

bool Profiling(SDL_Renderer* r) { return gProfileState.load() == 2 && SDL_GetRenderTarget(r) == nullptr; }

void Settle(SDL_Renderer* r) {
    SDL_RenderFlush(r);
    if (gGlFinish != nullptr) gGlFinish();
}

struct TProfileScope {
    SDL_Renderer* renderer;
    bool on;
    TProfileKey key;
    double pixels0;
    std::chrono::steady_clock::time_point t0;
    TProfileScope(SDL_Renderer* r, SDL_Texture* t, int kind, double w, double h) : renderer(r), on(Profiling(r)) {
        if (!on) return;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        if (t != nullptr) SDL_GetTextureBlendMode(t, &blend);
        key = TProfileKey{t, kind, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)), static_cast<int>(blend)};
        Settle(r);
        pixels0 = static_cast<double>(gPixels.load());
        t0 = std::chrono::steady_clock::now();
    }
    ~TProfileScope() {
        if (!on) return;
        Settle(renderer);
        TProfileEntry& e = gProfile[key];
        ++e.count;
        e.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        e.pixels += static_cast<double>(gPixels.load()) - pixels0;
    }
};

void ReportProfile() {
    std::FILE* out = gProfileOut != nullptr ? gProfileOut : stderr;
    const double frames = static_cast<double>(std::max<uint64_t>(gProfileFrames, 1));
    std::vector<std::pair<TProfileKey, TProfileEntry>> rows(gProfile.begin(), gProfile.end());
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.seconds > b.second.seconds; });
    double total = 0.0;
    for (const auto& row : rows) total += row.second.seconds;
    static const char* kinds[] = {"copy", "turned", "geometry", "fill", "clear"};
    std::fprintf(out, "profile: %llu frames, draws %.3f ms a frame, present %.3f ms, whole frame %.3f ms\n",
                 static_cast<unsigned long long>(gProfileFrames), 1000.0 * total / frames,
                 1000.0 * gProfilePresent / frames, 1000.0 * gProfileFrameTime / frames);
    std::fprintf(out, "%9s %7s %9s %-8s %5s %9s  %s\n", "ms/frame", "n/frame", "kpx/frame", "kind", "blend", "size",
                 "texture");
    for (const auto& [key, e] : rows) {
        std::string name = key.texture != nullptr ? GetTextureCache().NameOf(key.texture) : "";
        if (name.empty() && key.texture != nullptr) {
            int w = 0, h = 0;
            SDL_QueryTexture(key.texture, nullptr, nullptr, &w, &h);
            char text[64];
            std::snprintf(text, sizeof text, "(%p %dx%d)", static_cast<void*>(key.texture), w, h);
            name = text;
        }
        std::fprintf(out, "%9.3f %7.2f %9.1f %-8s %5d %4dx%-4d  %s\n", 1000.0 * e.seconds / frames,
                     static_cast<double>(e.count) / frames, e.pixels / frames / 1000.0, kinds[key.kind], key.blend,
                     key.w, key.h, name.c_str());
    }
    std::fflush(out);
}

// The part of a rectangle in render coordinates that lands on the target, in target pixels.
double TargetPixels(SDL_Renderer* renderer, double x, double y, double w, double h) {
    if (!(w > 0.0) || !(h > 0.0)) return 0.0;
    int targetW = 0;
    int targetH = 0;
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
    const double x0 = (view.x + std::max(left, x)) * sx;
    const double y0 = (view.y + std::max(top, y)) * sy;
    const double x1 = (view.x + std::min(right, x + w)) * sx;
    const double y1 = (view.y + std::min(bottom, y + h)) * sy;
    const double cw = std::min(x1, static_cast<double>(targetW)) - std::max(x0, 0.0);
    const double ch = std::min(y1, static_cast<double>(targetH)) - std::max(y0, 0.0);
    return cw > 0.0 && ch > 0.0 ? cw * ch : 0.0;
}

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
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer, &view);
    CountDraw(renderer, 0.0, 0.0, view.w, view.h);
}

}  // namespace

TRenderCounts ReadRenderCounts() {
    TRenderCounts counts;
    counts.presents = gPresents.load(std::memory_order_relaxed);
    counts.draws = gDraws.load(std::memory_order_relaxed);
    counts.pixels = gPixels.load(std::memory_order_relaxed);
    counts.uploads = gUploads.load(std::memory_order_relaxed);
    counts.targetSwitches = gTargetSwitches.load(std::memory_order_relaxed);
    counts.latePresents = gLatePresents.load(std::memory_order_relaxed);
    return counts;
}

void StartDrawProfile(const char* path) {
    if (path != nullptr && *path != '\0') gProfileOut = std::fopen(path, "w");
    gProfileState.store(1);
}

void ReportDrawProfile() { gProfileState.store(3); }

std::string PresentingRendererName() {
    std::lock_guard<std::mutex> hold(gNameLock);
    return gRendererName;
}

extern "C" {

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
int __real_SDL_UpdateWindowSurfaceRects(SDL_Window*, const SDL_Rect*, int);

int __wrap_SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_Rect* d) {
    TProfileScope scope(r, t, 0, d != nullptr ? d->w : 0, d != nullptr ? d->h : 0);
    CountRect(r, d);
    return __real_SDL_RenderCopy(r, t, s, d);
}

int __wrap_SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_FRect* d) {
    TProfileScope scope(r, t, 0, d != nullptr ? d->w : 0, d != nullptr ? d->h : 0);
    CountRect(r, d);
    return __real_SDL_RenderCopyF(r, t, s, d);
}

// A turned copy counts its unturned rectangle.
int __wrap_SDL_RenderCopyEx(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_Rect* d, double a,
                            const SDL_Point* c, SDL_RendererFlip f) {
    TProfileScope scope(r, t, a != 0.0 ? 1 : 0, d != nullptr ? d->w : 0, d != nullptr ? d->h : 0);
    CountRect(r, d);
    return __real_SDL_RenderCopyEx(r, t, s, d, a, c, f);
}

int __wrap_SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_FRect* d, double a,
                             const SDL_FPoint* c, SDL_RendererFlip f) {
    TProfileScope scope(r, t, a != 0.0 ? 1 : 0, d != nullptr ? d->w : 0, d != nullptr ? d->h : 0);
    CountRect(r, d);
    return __real_SDL_RenderCopyExF(r, t, s, d, a, c, f);
}

// Geometry counts the area of its triangles, in the share of their bounds that lands on the
// target.
int __wrap_SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int n, const int* idx,
                              int ni) {
    double gx0 = 1e30, gx1 = -1e30, gy0 = 1e30, gy1 = -1e30;
    for (int i = 0; i < n; ++i) {
        gx0 = std::min(gx0, static_cast<double>(v[i].position.x));
        gx1 = std::max(gx1, static_cast<double>(v[i].position.x));
        gy0 = std::min(gy0, static_cast<double>(v[i].position.y));
        gy1 = std::max(gy1, static_cast<double>(v[i].position.y));
    }
    TProfileScope scope(r, t, 2, n > 0 ? gx1 - gx0 : 0, n > 0 ? gy1 - gy0 : 0);
    double area = 0.0;
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    const int triangles = idx != nullptr ? ni / 3 : n / 3;
    for (int i = 0; i < triangles; ++i) {
        const SDL_Vertex* p[3];
        for (int k = 0; k < 3; ++k) {
            const int at = idx != nullptr ? idx[i * 3 + k] : i * 3 + k;
            p[k] = (at >= 0 && at < n) ? &v[at] : &v[0];
            x0 = std::min(x0, static_cast<double>(p[k]->position.x));
            y0 = std::min(y0, static_cast<double>(p[k]->position.y));
            x1 = std::max(x1, static_cast<double>(p[k]->position.x));
            y1 = std::max(y1, static_cast<double>(p[k]->position.y));
        }
        area += std::fabs((p[1]->position.x - p[0]->position.x) * (p[2]->position.y - p[0]->position.y) -
                          (p[2]->position.x - p[0]->position.x) * (p[1]->position.y - p[0]->position.y)) /
                2.0;
    }
    Add(gDraws, 1);
    if (triangles > 0 && x1 > x0 && y1 > y0) {
        float sx = 1.0f;
        float sy = 1.0f;
        SDL_RenderGetScale(r, &sx, &sy);
        const double bounds = (x1 - x0) * (y1 - y0) * sx * sy;
        const double shown = TargetPixels(r, x0, y0, x1 - x0, y1 - y0);
        Add(gPixels, static_cast<uint64_t>(area * sx * sy * (bounds > 0.0 ? shown / bounds : 0.0)));
    }
    return __real_SDL_RenderGeometry(r, t, v, n, idx, ni);
}

int __wrap_SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* d) {
    TProfileScope scope(r, nullptr, 3, d != nullptr ? d->w : 0, d != nullptr ? d->h : 0);
    CountRect(r, d);
    return __real_SDL_RenderFillRect(r, d);
}

int __wrap_SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* d) {
    CountRect(r, d);
    return __real_SDL_RenderFillRectF(r, d);
}

int __wrap_SDL_RenderFillRects(SDL_Renderer* r, const SDL_Rect* d, int n) {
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
    TProfileScope scope(r, nullptr, 4, w, h);
    Add(gDraws, 1);
    Add(gPixels, static_cast<uint64_t>(w) * static_cast<uint64_t>(h));
    return __real_SDL_RenderClear(r);
}

int __wrap_SDL_UpdateTexture(SDL_Texture* t, const SDL_Rect* rect, const void* pixels, int pitch) {
    Add(gUploads, 1);
    return __real_SDL_UpdateTexture(t, rect, pixels, pitch);
}

void __wrap_SDL_UnlockTexture(SDL_Texture* t) {
    Add(gUploads, 1);
    __real_SDL_UnlockTexture(t);
}

SDL_Texture* __wrap_SDL_CreateTextureFromSurface(SDL_Renderer* r, SDL_Surface* s) {
    Add(gUploads, 1);
    return __real_SDL_CreateTextureFromSurface(r, s);
}

int __wrap_SDL_SetRenderTarget(SDL_Renderer* r, SDL_Texture* t) {
    Add(gTargetSwitches, 1);
    return __real_SDL_SetRenderTarget(r, t);
}

}  // extern "C"

namespace {

// A present of either kind: counted, timed against the one before, and the draw profile
// started or reported at it. Answers the profile's state for this present.
int OnPresent(SDL_Renderer* r) {
    Add(gPresents, 1);
    const auto now = std::chrono::steady_clock::now();
    if (std::chrono::duration<double>(now - gLastPresent).count() > 1.25 / 60.0) Add(gLatePresents, 1);
    gLastPresent = now;
    SDL_RendererInfo info{};
    if (r != nullptr && SDL_GetRendererInfo(r, &info) == 0 && info.name != nullptr) {
        std::lock_guard<std::mutex> hold(gNameLock);
        if (gRendererName != info.name) gRendererName = info.name;
    }
    const int state = gProfileState.load();
    if (state == 1) {
        gProfile.clear();
        gProfileFrames = 0;
        gProfilePresent = 0.0;
        gProfileFrameTime = 0.0;
        gGlFinish = std::string(info.name != nullptr ? info.name : "") == "opengl"
                        ? reinterpret_cast<TGlFinish>(SDL_GL_GetProcAddress("glFinish"))
                        : nullptr;
        gProfileLastPresent = std::chrono::steady_clock::now();
        gProfileState.store(2);
    } else if (state == 3) {
        ReportProfile();
        gProfileState.store(0);
    }
    return state;
}

// Times a present of the profile's running state.
template <typename TPresentCall>
void TimedPresent(SDL_Renderer* r, TPresentCall present) {
    if (r != nullptr) Settle(r);
    const auto t0 = std::chrono::steady_clock::now();
    present();
    if (r != nullptr) Settle(r);
    const auto t1 = std::chrono::steady_clock::now();
    ++gProfileFrames;
    gProfilePresent += std::chrono::duration<double>(t1 - t0).count();
    gProfileFrameTime += std::chrono::duration<double>(t1 - gProfileLastPresent).count();
    gProfileLastPresent = t1;
}

}  // namespace

extern "C" {

void __wrap_SDL_RenderPresent(SDL_Renderer* r) {
    if (OnPresent(r) != 2) {
        __real_SDL_RenderPresent(r);
        return;
    }
    TimedPresent(r, [r] { __real_SDL_RenderPresent(r); });
}

// A frame presented in its changed areas alone (the window's kept frame on SDL's software
// renderer) counts as a present.
int __wrap_SDL_UpdateWindowSurfaceRects(SDL_Window* w, const SDL_Rect* rects, int n) {
    SDL_Renderer* r = SDL_GetRenderer(w);
    if (OnPresent(r) != 2) return __real_SDL_UpdateWindowSurfaceRects(w, rects, n);
    int result = 0;
    TimedPresent(r, [&] { result = __real_SDL_UpdateWindowSurfaceRects(w, rects, n); });
    return result;
}

}  // extern "C"
