// The paintable picture on the software renderer at the base screen size, which is what a
// player without a GPU driver gets:
// - a fill costs the same on a small and on a huge picture (it walks and uploads only the
//   region's rectangle);
// - one frame of the picture view (hover update, draw, marker, present) of a 200-region
//   picture, as a share of the 16.7 ms frame;
// - a whole click (press, release with its hit, fill, completed colours and progress save,
//   then the next frame), on a 512 and a 4096 pixel picture, and the ratio of the two;
// - one frame of the main menu's two pictures that paint themselves, 200 regions each.
//
// Everything runs in a temporary folder (the pictures, the save folder) on SDL's dummy video
// driver. Shares and ratios come from one run, so a busy machine changes both sides alike.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/environment.h"
#include "core/renderer.h"
#include "game/color_by_number.h"
#include "game/effect_color_by_number2.h"
#include "game/picture_format.h"

namespace fs = std::filesystem;

namespace {

using benchsupport::Clock;
using benchsupport::CloseBenchScreen;
using benchsupport::EnterScratchFolder;
using benchsupport::GridXml;
using benchsupport::kFrameBudgetMs;
using benchsupport::KeyText;
using benchsupport::Ms;
using benchsupport::OpenBenchScreen;
using benchsupport::RectText;
using benchsupport::RegionKey;
using benchsupport::RemoveScratchFolder;
using benchsupport::SavePng;
using benchsupport::WriteText;
constexpr int kRegionSide = 40;
constexpr uint32_t kBackgroundKey = 0xFF203040u;
constexpr int kCellW = 45;
constexpr int kCellH = 60;
const char* const kPlayerFolder = "1";

// SDL video on the dummy driver, a hidden base-size window and its software renderer, and
// a scratch folder as current directory and save folder (with the player's folder).
class TBenchWorld {
public:
    static TBenchWorld& Get() {
        static TBenchWorld world;
        return world;
    }

    const std::string& Root() const { return mRoot; }
    SDL_Renderer* Sdl() const { return GetRenderer()->GetRenderer(); }

    ~TBenchWorld() {
        CloseBenchScreen(mWindow);
        DestroyAppEnvironment();
        RemoveScratchFolder(mRoot);
    }

private:
    TBenchWorld() {
        mRoot = EnterScratchFolder("lumovex-bench");
        fs::create_directories(mRoot + "/assets/textures/gui/gamescreen");
        TAppEnvironment* env = GetAppEnvironment();
        env->SetCompanyFolderName("Quorvane");
        env->SetGameFolderName("Lumovex1");
        env->CreateUserSubFolder(kPlayerFolder);
        mWindow = OpenBenchScreen(true);
    }

    std::string mRoot;
    SDL_Window* mWindow = nullptr;
};

// The board's background colour: the grey of a brightness of one half.
const TColor4f kBackColor{0.5f, 0.5f, 0.5f, 1.0f};

// The view's textures as the game ships them in kind: number sheets with clear cell borders,
// a mostly see-through hatched net of 1024 pixels, the marker's badge.
void WriteViewTextures() {
    static bool written = false;
    if (written) return;
    written = true;
    const std::string gui = TBenchWorld::Get().Root() + "/assets/textures/gui/gamescreen/";
    auto ink = [](int x, int y, int, int) {
        const int cx = x % 64;
        const int cy = y % 64;
        return (cx > 16 && cx < 48 && cy > 12 && cy < 52 && ((cx / 6 + cy / 6) % 2) != 0) ? 0xFFFFFFFFu : 0u;
    };
    SavePng(gui + "numbers.png", 640, 640, ink);
    SavePng(gui + "numbersprev.png", 640, 640, ink);
    SavePng(gui + "numunder.png", 96, 96, [](int, int, int, int) { return 0xFFFFFFFFu; });
    SavePng(gui + "net.png", 1024, 1024, [](int x, int y, int, int) {
        return ((x + y) % 16 < 3) ? 0x6BB49B8Au : 0x1AFFFFFFu;
    });
}

// ---- fills and clicks on a small and a huge picture ------------------------------------

// A side x side picture: a background region over everything, then the 40 x 40 region
// being filled in the middle, and 30 more such squares along the diagonal, so both sizes
// have the same regions and only the picture's size differs.
// Which square of the fill picture holds the pixel: 0 the middle one, 1 to 30 the others,
// -1 the background.
int SquareAt(int x, int y, int side) {
    const int middle = side / 2;
    if (x >= middle && x < middle + kRegionSide && y >= middle && y < middle + kRegionSide) return 0;
    for (int i = 1; i <= 30; ++i) {
        const int at = i * (side / 32);
        if (x >= at && x < at + kRegionSide && y >= at / 2 && y < at / 2 + kRegionSide) return i;
    }
    return -1;
}

// The size the image generators below are drawing for (they are plain functions).
int gFillSide = 0;

struct TFillPicture {
    std::unique_ptr<TColorByNumber> picture;
    TPictureRegion* target = nullptr;
};

TFillPicture& FillPicture(int side) {
    // The world first, so that the pictures (and their textures) go before the renderer.
    TBenchWorld::Get();
    WriteViewTextures();
    static std::map<int, TFillPicture> made;
    auto found = made.find(side);
    if (found != made.end()) return found->second;
    const std::string name = "assets/fill" + std::to_string(side) + "/pic";
    gFillSide = side;
    SavePng(name + ".png", side, side, [](int x, int y, int, int) {
        const int square = SquareAt(x, y, gFillSide);
        return square < 0 ? kBackgroundKey : RegionKey(square);
    });
    SavePng(name + "result2.png", side, side, [](int x, int y, int, int) {
        return ScramblePictureResultPixel(0xFF000000u | static_cast<uint32_t>((x * 7) ^ (y * 13)));
    });
    SavePng(name + "stroke.png", side, side, [](int x, int y, int, int) {
        return SquareAt(x, y, gFillSide) != SquareAt(x + 1, y + 1, gFillSide) ? 0xFF000000u : 0u;
    });
    std::string xml = "<picture name='" + name + "' strokename='" + name + "stroke'>";
    xml += "<rect rect='" + RectText(0, 0, side, side) + "' numrect='0.0.20.20' color='1.2.3.255' coloridx='0' infocolor='" +
           KeyText(kBackgroundKey) + "'/>";
    const int middle = side / 2;
    xml += "<rect rect='" + RectText(middle, middle, kRegionSide, kRegionSide) + "' numrect='" +
           RectText(middle + 10, middle + 10, 20, 20) + "' color='4.5.6.255' coloridx='1' infocolor='" +
           KeyText(RegionKey(0)) + "'/>";
    for (int i = 1; i <= 30; ++i) {
        const int at = i * (side / 32);
        xml += "<rect rect='" + RectText(at, at / 2, kRegionSide, kRegionSide) + "' numrect='" +
               RectText(at + 10, at / 2 + 10, 20, 20) + "' color='4.5.6.255' coloridx='1' infocolor='" +
               KeyText(RegionKey(i)) + "'/>";
    }
    xml += "</picture>";
    WriteText(name + ".xml", xml);

    TFillPicture& entry = made[side];
    entry.picture = std::make_unique<TColorByNumber>();
    entry.picture->SetViewRect(0, 0, 1000, 700);
    entry.picture->LoadPicture(name + ".xml", kPlayerFolder);
    entry.picture->SetBackColor(kBackColor);
    if (entry.picture->GetRegions().size() > 1) entry.target = entry.picture->GetRegions()[1].get();
    return entry;
}

void FillOnce(TFillPicture& p) { p.picture->FillRegion(p.target->keyColor, p.target); }

// A fill without the picture's texture would measure nothing of the upload.
bool Ready(benchmark::State& state, const TFillPicture& p) {
    if (p.target != nullptr && p.picture->GetPictureImage().GetTexture()) return true;
    state.SkipWithError("the picture or its texture did not load");
    return false;
}

void BM_PictureFill(benchmark::State& state) {
    TFillPicture& p = FillPicture(static_cast<int>(state.range(0)));
    if (!Ready(state, p)) return;
    for (auto _ : state) {
        FillOnce(p);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PictureFill)->Arg(512)->Arg(4096)->Unit(benchmark::kMicrosecond);

// Both sizes in turn, so the ratio comes from one run under the same conditions.
void BM_PictureFillRatio(benchmark::State& state) {
    TFillPicture& small = FillPicture(512);
    TFillPicture& large = FillPicture(4096);
    if (!Ready(state, small) || !Ready(state, large)) return;
    double smallNs = 0.0;
    double largeNs = 0.0;
    constexpr int kFills = 200;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kFills; ++i) FillOnce(small);
        auto t1 = Clock::now();
        for (int i = 0; i < kFills; ++i) FillOnce(large);
        auto t2 = Clock::now();
        smallNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        largeNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double runs = static_cast<double>(state.iterations()) * kFills;
    state.counters["small_ns"] = smallNs / runs;
    state.counters["large_ns"] = largeNs / runs;
    state.counters["ratio"] = smallNs > 0.0 ? largeNs / smallNs : 0.0;
}
BENCHMARK(BM_PictureFillRatio)->Unit(benchmark::kMillisecond);

// The player's frame around the picture: cleared to the board's background colour (which
// the picture is told of), the picture, its marker, present.
void PictureFrame(TColorByNumber& picture) {
    SDL_Renderer* renderer = TBenchWorld::Get().Sdl();
    SDL_SetRenderDrawColor(renderer, 127, 127, 127, 255);
    SDL_RenderClear(renderer);
    picture.Draw();
    if (picture.IsMarkerShown()) picture.DrawMarker();
    SDL_RenderPresent(renderer);
}

// The squares of the selected colour (1), in list order: what a player clicks in turn.
std::vector<TPictureRegion*> Squares(TColorByNumber& picture) {
    std::vector<TPictureRegion*> squares;
    for (const auto& region : picture.GetRegions()) {
        if (region->colorIndex == 1) squares.push_back(region.get());
    }
    return squares;
}

// A left button event on a pixel of the region (the squares overlap on the small picture),
// where the last frame drew it.
TWindowMouseEvent OnRegion(const TColorByNumber& picture, const TPictureRegion& region) {
    int32_t px = region.x + region.w / 2;
    int32_t py = region.y + region.h / 2;
    for (int32_t y = region.y + region.h - 1; y >= region.y; --y) {
        for (int32_t x = region.x + region.w - 1; x >= region.x; --x) {
            if ((picture.GetIndexValue(x, y) | kPictureAlphaMask) != region.keyColor) continue;
            px = x;
            py = y;
            y = region.y;
            break;
        }
    }
    TWindowMouseEvent e;
    const float zoom = picture.GetZoom();
    // The middle of the pixel on screen.
    e.x = picture.GetDrawOriginX() + static_cast<int32_t>((static_cast<float>(px) + 0.5f) * zoom);
    e.y = picture.GetDrawOriginY() + static_cast<int32_t>((static_cast<float>(py) + 0.5f) * zoom);
    e.screenX = e.x;
    e.screenY = e.y;
    e.buttons = kMouseButtonLeft;
    return e;
}

// Colour 1 selected, every square unfilled again, and a frame drawn, outside the timing.
void StartClicks(TColorByNumber& picture) {
    for (TPictureRegion* square : Squares(picture)) square->filled = false;
    picture.SelectColor(picture.GetSelectedColor(), 1);
    picture.SetSelectedColor(1);
    picture.UpdateCompletedColors();
    PictureFrame(picture);
}

// Clicks the next unfilled square and draws the next frame; answers the time taken, or
// a negative value when the click did not fill.
double ClickNext(TColorByNumber& picture, size_t& next) {
    const std::vector<TPictureRegion*> squares = Squares(picture);
    if (next >= squares.size()) {
        StartClicks(picture);
        next = 0;
    }
    TPictureRegion* square = squares[next++];
    const TWindowMouseEvent e = OnRegion(picture, *square);
    const auto t0 = Clock::now();
    picture.OnMouseDown(e);
    picture.OnMouseUp(e);
    PictureFrame(picture);
    const auto t1 = Clock::now();
    return square->filled ? Ms(t1 - t0) : -1.0;
}

void BM_PictureClick(benchmark::State& state) {
    TFillPicture& p = FillPicture(static_cast<int>(state.range(0)));
    if (!Ready(state, p)) return;
    StartClicks(*p.picture);
    size_t next = 0;
    double totalMs = 0.0;
    for (auto _ : state) {
        const double ms = ClickNext(*p.picture, next);
        if (ms < 0.0) {
            state.SkipWithError("a click filled nothing");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
    }
    state.counters["click_ms"] = totalMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PictureClick)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

// Clicks on both sizes in turn: the 4096 / 512 ratio of a whole click.
void BM_PictureClickRatio(benchmark::State& state) {
    TFillPicture& small = FillPicture(512);
    TFillPicture& large = FillPicture(4096);
    if (!Ready(state, small) || !Ready(state, large)) return;
    StartClicks(*small.picture);
    StartClicks(*large.picture);
    size_t nextSmall = 0;
    size_t nextLarge = 0;
    double smallMs = 0.0;
    double largeMs = 0.0;
    for (auto _ : state) {
        const double s = ClickNext(*small.picture, nextSmall);
        const double l = ClickNext(*large.picture, nextLarge);
        if (s < 0.0 || l < 0.0) {
            state.SkipWithError("a click filled nothing");
            return;
        }
        smallMs += s;
        largeMs += l;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["small_ms"] = smallMs / n;
    state.counters["large_ms"] = largeMs / n;
    state.counters["ratio"] = smallMs > 0.0 ? largeMs / smallMs : 0.0;
}
BENCHMARK(BM_PictureClickRatio)->Unit(benchmark::kMillisecond)->Iterations(200);

// ---- one frame of a 200-region picture ----------------------------------------------------

// The 200 regions (20 by 10 cells of 45 by 60 pixels) of a 900 x 600 picture with its
// stroke, a third of them filled, shown in the base-size view at the fit zoom.
std::unique_ptr<TColorByNumber> FramePicture() {
    TBenchWorld::Get();
    WriteViewTextures();
    const std::string name = "assets/frame/pic";
    SavePng(name + ".png", 900, 600, [](int x, int y, int, int) { return RegionKey(y / kCellH * 20 + x / kCellW); });
    SavePng(name + "result2.png", 900, 600,
            [](int x, int y, int, int) { return ScramblePictureResultPixel(0xFF000000u | static_cast<uint32_t>(x * y)); });
    SavePng(name + "stroke.png", 900, 600,
            [](int x, int y, int, int) { return (x % kCellW < 2 || y % kCellH < 2) ? 0xFF000000u : 0u; });
    WriteText(name + ".xml", GridXml(name, 20, 10, kCellW, kCellH));
    std::string progress(4, '\0');
    for (int i = 0; i < 200; ++i) progress.push_back(i % 3 == 0 ? 1 : 0);
    WriteText(TBenchWorld::Get().Root() + "/Quorvane/Lumovex1/" + kPlayerFolder + "/pic.dat", progress);

    auto picture = std::make_unique<TColorByNumber>();
    picture->SetViewRect(0, 0, 1366, 768);
    picture->LoadPicture(name + ".xml", kPlayerFolder);
    picture->SetNumberBrightness(kBackColor.r);
    return picture;
}

// The player's frame path with the pointer resting on the picture: the hover update of a
// pass, the picture, its marker, present. Argument 1: the picture knows the board's
// background colour under it (and copies its view without blending); 0: it does not.
void BM_PictureViewFrame(benchmark::State& state) {
    std::unique_ptr<TColorByNumber> picture = FramePicture();
    if (state.range(0) != 0) picture->SetBackColor(kBackColor);
    if (picture->GetRegions().size() != 200 || !picture->GetPictureImage().GetTexture()) {
        state.SkipWithError("the picture did not load");
        return;
    }
    TWindowMouseEvent hover;
    hover.x = 500;
    hover.y = 300;
    PictureFrame(*picture);
    double totalMs = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        picture->OnMouseMove(hover);
        PictureFrame(*picture);
        totalMs += Ms(Clock::now() - t0);
    }
    const double frameMs = totalMs / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs;
    state.counters["budget_pct"] = 100.0 * frameMs / kFrameBudgetMs;
    state.counters["regions"] = static_cast<double>(picture->GetRegions().size());
}
BENCHMARK(BM_PictureViewFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A frame while the player drags the picture: every frame's pan differs, so the view is
// composed whole each time.
void BM_PictureViewDragFrame(benchmark::State& state) {
    std::unique_ptr<TColorByNumber> picture = FramePicture();
    picture->SetBackColor(kBackColor);
    TWindowMouseEvent e;
    e.x = 600;
    e.y = 300;
    e.buttons = kMouseButtonRight;
    picture->OnMouseDown(e);
    PictureFrame(*picture);
    double totalMs = 0.0;
    int step = 0;
    for (auto _ : state) {
        e.x = 600 + (step++ % 40) - 20;
        const auto t0 = Clock::now();
        picture->OnMouseMove(e);
        PictureFrame(*picture);
        totalMs += Ms(Clock::now() - t0);
    }
    const double frameMs = totalMs / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs;
    state.counters["budget_pct"] = 100.0 * frameMs / kFrameBudgetMs;
}
BENCHMARK(BM_PictureViewDragFrame)->Unit(benchmark::kMillisecond);

// ---- the main menu's self-colouring pictures ----------------------------------------------

// Two of the 200-region pictures placed as the main menu places its two, each advanced by a
// 60th of a second and drawn every frame through their filling, pause and restart.
void BM_SelfColouringFrame(benchmark::State& state) {
    FramePicture();  // writes the picture's files
    std::unique_ptr<EffectColorByNumber2> sides[2];
    const char* const elements[2] = {"<colorbynumber x='-260' y='84' name='frame/pic.xml'/>",
                                     "<colorbynumber x='826' y='84' name='frame/pic.xml'/>"};
    for (int i = 0; i < 2; ++i) {
        TiXmlDocument document;
        document.Parse(elements[i]);
        sides[i] = std::make_unique<EffectColorByNumber2>();
        sides[i]->Load(document.RootElement());
        sides[i]->StartOrder(i == 0 ? kFillShuffled : kFillCentreOut);
        if (sides[i]->GetPicture().GetEffectItems().size() != 200) {
            state.SkipWithError("the picture did not load");
            return;
        }
    }
    SDL_Renderer* renderer = TBenchWorld::Get().Sdl();
    double totalMs = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        SDL_SetRenderDrawColor(renderer, 127, 127, 127, 255);
        SDL_RenderClear(renderer);
        for (auto& side : sides) {
            side->Update(1.0f / 60.0f);
            side->Draw(1.0f);
        }
        SDL_RenderPresent(renderer);
        totalMs += Ms(Clock::now() - t0);
    }
    const double frameMs = totalMs / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs;
    state.counters["budget_pct"] = 100.0 * frameMs / kFrameBudgetMs;
}
BENCHMARK(BM_SelfColouringFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
