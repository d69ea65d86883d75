// The paintable picture: a fill must cost the same on a small and on a huge picture (it
// walks and uploads only the region's rectangle), and one frame of a 200-region picture at
// the base screen size on the software renderer.
//
// Everything runs in a temporary folder (the pictures, the save folder) on SDL's dummy video
// driver.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "core/display.h"
#include "core/renderer.h"
#include "game/color_by_number.h"
#include "game/picture_format.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRegionSide = 40;
constexpr uint32_t kBackgroundKey = 0xFF203040u;
constexpr int kCellW = 45;
constexpr int kCellH = 60;

uint32_t RegionKey(int index) { return 0xFF000000u | static_cast<uint32_t>(0x101010 + index * 0x030507); }

// SDL video on the dummy driver, a hidden base-size window and its software renderer, and
// a scratch folder as current directory and save folder.
class TBenchWorld {
public:
    static TBenchWorld& Get() {
        static TBenchWorld world;
        return world;
    }

    const std::string& Root() const { return mRoot; }

    ~TBenchWorld() {
        DestroyRenderer();
        if (mWindow != nullptr) SDL_DestroyWindow(mWindow);
        SDL_Quit();
        std::error_code ec;
        fs::remove_all(mRoot, ec);
    }

private:
    TBenchWorld() {
        std::string pattern = (fs::temp_directory_path() / "lumovex-bench-XXXXXX").string();
        mRoot = mkdtemp(pattern.data());
        fs::create_directories(mRoot + "/assets/textures/gui/gamescreen");
        fs::current_path(mRoot);
        setenv("XDG_DATA_HOME", mRoot.c_str(), 1);
        setenv("HOME", mRoot.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_Init(SDL_INIT_VIDEO);
        mWindow = SDL_CreateWindow("bench", 0, 0, 1366, 768, SDL_WINDOW_HIDDEN);
        RecreateRenderer(mWindow);
        gDisplay = TDisplaySizes{};
    }

    std::string mRoot;
    SDL_Window* mWindow = nullptr;
};

void SavePng(const std::string& path, int w, int h, uint32_t (*abgr)(int, int, int, int)) {
    fs::create_directories(fs::path(path).parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = abgr(x, y, w, h);
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

// A grid of cells x rows regions of cellW x cellH pixels, numbered in row order.
std::string GridXml(const std::string& name, int cells, int rows, int cellW, int cellH) {
    std::string xml = "<picture name='" + name + "' strokename=''>";
    for (int i = 0; i < cells * rows; ++i) {
        const int x = (i % cells) * cellW;
        const int y = (i / cells) * cellH;
        const uint32_t key = RegionKey(i);
        const int colorIndex = i % 12;
        xml += "<rect rect='" + std::to_string(x) + "." + std::to_string(y) + "." + std::to_string(cellW) + "." +
               std::to_string(cellH) + "' numrect='" + std::to_string(x + cellW / 4) + "." +
               std::to_string(y + cellH / 4) + "." + std::to_string(cellW / 2) + "." + std::to_string(cellW / 2) +
               "' color='" + std::to_string(20 * colorIndex) + ".90.160.255' coloridx='" + std::to_string(colorIndex) +
               "' infocolor='" + std::to_string(key & 0xFF) + "." + std::to_string((key >> 8) & 0xFF) + "." +
               std::to_string((key >> 16) & 0xFF) + ".255'/>";
    }
    return xml + "</picture>";
}

void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// A side x side picture: a background region over everything, then the 40 x 40 region
// being filled in the middle, and 30 more such squares along the diagonal, so both sizes
// have the same regions and only the picture's size differs.
// Which square of the fill picture holds the pixel: 0 the filled one, 1 to 30 the others,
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
    std::string xml = "<picture name='" + name + "' strokename=''>";
    auto rect = [](int x, int y, int w, int h) {
        return std::to_string(x) + "." + std::to_string(y) + "." + std::to_string(w) + "." + std::to_string(h);
    };
    auto keyText = [](uint32_t key) {
        return std::to_string(key & 0xFF) + "." + std::to_string((key >> 8) & 0xFF) + "." +
               std::to_string((key >> 16) & 0xFF) + ".255";
    };
    xml += "<rect rect='" + rect(0, 0, side, side) + "' numrect='0.0.20.20' color='1.2.3.255' coloridx='0' infocolor='" +
           keyText(kBackgroundKey) + "'/>";
    xml += "<rect rect='" + rect(side / 2, side / 2, kRegionSide, kRegionSide) +
           "' numrect='0.0.20.20' color='4.5.6.255' coloridx='1' infocolor='" + keyText(RegionKey(0)) + "'/>";
    for (int i = 1; i <= 30; ++i) {
        const int at = i * (side / 32);
        xml += "<rect rect='" + rect(at, at / 2, kRegionSide, kRegionSide) +
               "' numrect='0.0.20.20' color='4.5.6.255' coloridx='1' infocolor='" + keyText(RegionKey(i)) + "'/>";
    }
    xml += "</picture>";
    WriteText(name + ".xml", xml);

    TFillPicture& entry = made[side];
    entry.picture = std::make_unique<TColorByNumber>();
    entry.picture->SetViewRect(0, 0, 1000, 700);
    entry.picture->LoadPicture(name + ".xml", "1");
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
    using Clock = std::chrono::steady_clock;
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

// A 200-region picture (20 by 10 cells of 45 by 60 pixels) with its net, stroke and number
// sheets, drawn into the base-size window.
void BM_PictureFrameDraw(benchmark::State& state) {
    TBenchWorld& world = TBenchWorld::Get();
    const std::string gui = world.Root() + "/assets/textures/gui/gamescreen/";
    SavePng(gui + "numbers.png", 640, 640, [](int x, int y, int, int) {
        return ((x / 8 + y / 8) % 2) != 0 ? 0xFF000000u : 0u;
    });
    SavePng(gui + "numbersprev.png", 640, 640, [](int x, int y, int, int) { return (x + y) % 3 == 0 ? 0xFF000000u : 0u; });
    SavePng(gui + "numunder.png", 96, 96, [](int, int, int, int) { return 0xFFFFFFFFu; });
    SavePng(gui + "net.png", 900, 600, [](int x, int y, int, int) {
        return (x % 16 == 0 || y % 16 == 0) ? 0xFF808080u : 0xFFF0F0F0u;
    });
    const std::string name = "assets/frame/pic";
    SavePng(name + ".png", 900, 600, [](int x, int y, int, int) { return RegionKey(y / kCellH * 20 + x / kCellW); });
    SavePng(name + "result2.png", 900, 600,
            [](int x, int y, int, int) { return ScramblePictureResultPixel(0xFF000000u | static_cast<uint32_t>(x * y)); });
    SavePng(name + "stroke.png", 900, 600,
            [](int x, int y, int, int) { return (x % kCellW == 0 || y % kCellH == 0) ? 0xFF000000u : 0u; });
    std::string xml = GridXml(name, 20, 10, kCellW, kCellH);
    xml.replace(xml.find("strokename=''"), 13, "strokename='" + name + "stroke'");
    WriteText(name + ".xml", xml);

    TColorByNumber picture;
    picture.SetViewRect(0, 0, 1366, 768);
    picture.LoadPicture(name + ".xml", "1");
    SDL_Renderer* renderer = GetRenderer()->GetRenderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 40, 40, 60, 255);
        SDL_RenderClear(renderer);
        picture.Draw();
        SDL_RenderPresent(renderer);
    }
    state.counters["regions"] = static_cast<double>(picture.GetRegions().size());
}
BENCHMARK(BM_PictureFrameDraw)->Unit(benchmark::kMillisecond);

}  // namespace
