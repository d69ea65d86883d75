// The board as the player has it, on the software renderer at the base screen size: the
// game's own description, pictures and fonts (the build's staged assets), a 200-region
// picture, the board window hosting the board inside the window manager.
// - one whole frame (the pointer resting on the picture; the window manager's update, the
//   background, the picture view, the colour table, the control bar and the board's
//   controls, present), as a share of the 16.7 ms frame (the board is allowed 12 %);
// - a click that fills a region, end to end: press and release through the window
//   manager (hit, fill, completed colours, progress file), then the next frame; with the
//   view pixels it composed again against the region's rectangle on screen, and the whole
//   compositions it caused (none is expected).
//
// Everything runs in a temporary folder (the picture, the stages, the save folder) that
// links to the staged assets.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "audio/sound_manager.h"
#include "bench_support.h"
#include "core/environment.h"
#include "core/renderer.h"
#include "data/terminology.h"
#include "data/xml.h"
#include "game/board_mahjong.h"
#include "game/mosaic_star.h"
#include "game/picture_format.h"
#include "game/settings.h"
#include "game/stages.h"
#include "gfx/fonts/font_registry.h"
#include "ui/classic_window.h"
#include "ui/ui_info_holder.h"
#include "ui/window_manager.h"

namespace fs = std::filesystem;
using namespace benchsupport;

namespace {

constexpr int kCellW = 45;
constexpr int kCellH = 60;
constexpr float kStep = 1.0f / 60.0f;

// The board window in small: window 4, forwarding to the board.
class THost : public TClassicWindow, public TGameBaseListener {
public:
    THost() : TClassicWindow(TGlobalWindowBox{"board"}) {}
    bool Update(float seconds) override {
        GetBoard()->Update(seconds);
        return GetBoard()->pauseCount > 0 ? false : TClassicWindow::Update(seconds);
    }
    void DrawSelf() override {
        TClassicWindow::DrawSelf();
        GetBoard()->Draw();
    }
    void DrawOver() override { GetBoard()->DrawOverlay(); }
    void OnMouseDown(const TWindowMouseEvent& e) override { GetBoard()->OnMouseDown(e); }
    void OnMouseUp(const TWindowMouseEvent& e) override { GetBoard()->OnMouseUp(e); }
    void OnMouseMove(const TWindowMouseEvent& e) override { GetBoard()->OnMouseMove(e); }
};

class TBoardWorld {
public:
    static TBoardWorld& Get() {
        static TBoardWorld world;
        return world;
    }
    bool Ready() const { return mReady; }
    SDL_Renderer* Sdl() const { return GetRenderer()->GetRenderer(); }

    ~TBoardWorld() {
        DestroyBoard();
        if (SoundManagerExists()) DestroySoundManager();
        DestroyWindowManager();
        CloseBenchScreen(mWindow);
        RemoveScratchFolder(mRoot);
    }

private:
    TBoardWorld() {
        const fs::path staged = LUMOVEX_STAGED_ASSETS;
        if (!fs::exists(staged / "ui" / "interface.xml")) return;
        mRoot = EnterScratchFolder("lumovex-board-bench");
        fs::create_directories(mRoot + "/assets");
        for (const char* linked : {"textures", "fonts", "ui", "fonts.xml", "termins.xml"}) {
            fs::create_symlink(staged / linked, mRoot + "/assets/" + linked);
        }
        mWindow = OpenBenchScreen(true);
        TAppEnvironment* env = GetAppEnvironment();
        env->SetCompanyFolderName("Quorvane");
        env->SetGameFolderName("Lumovex1");
        env->CreateUserFolders();

        WritePicture();
        GetTerminology()->Load("termins.xml");
        TiXmlDocument* document = nullptr;
        if (TiXmlElement* root = LoadXmlRoot("fonts.xml", document)) GetFontRegistry()->Load(root);
        delete document;
        GlobalUIHolder().LoadFile("ui/interface.xml");
        InitStarRegistry();
        LoadStages("stages.xml");
        CreateSettings("mysettings")->AddUser("Bench");
        GetUserInfo()->GetCurrentModeProgress().levelIndex = 0;

        mHost = MakeWindow<THost>().release();
        GetWindowManager()->ShowWindow(mHost, false, 0);
        AttachBoard(GetBoard(), nullptr, mHost);
        mReady = GetBoard()->GetPicture().GetRegions().size() == 200 &&
                 GetBoard()->GetPicture().GetPictureImage().GetTexture();
    }

    // The 200 regions (20 by 10 cells of 45 by 60 pixels) of a 900 x 600 picture with its
    // stroke, as the only level of the first stage.
    void WritePicture() {
        const std::string name = "assets/pic/img/grid";
        SavePng(name + ".png", 900, 600, [](int x, int y, int, int) { return RegionKey(y / kCellH * 20 + x / kCellW); });
        SavePng(name + "result2.png", 900, 600, [](int x, int y, int, int) {
            return ScramblePictureResultPixel(0xFF000000u | static_cast<uint32_t>(x * y));
        });
        SavePng(name + "stroke.png", 900, 600,
                [](int x, int y, int, int) { return (x % kCellW < 2 || y % kCellH < 2) ? 0xFF000000u : 0u; });
        WriteText("assets/pic/grid.xml", GridXml(name, 20, 10, kCellW, kCellH));
        WriteText("assets/stages.xml",
                  "<stagesinfo><stages folder='pic/'><stage>"
                  "<level filename='grid.xml' laytype='1' stars='complete'/>"
                  "</stage></stages></stagesinfo>");
    }

    std::string mRoot;
    SDL_Window* mWindow = nullptr;
    THost* mHost = nullptr;
    bool mReady = false;
};

// One pass of the frame loop for the board: the update, the drawing, present.
void Frame() {
    SDL_Renderer* renderer = TBoardWorld::Get().Sdl();
    TMyWindowManager* manager = GetWindowManager();
    manager->Update(kStep);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    manager->Draw();
    SDL_RenderPresent(renderer);
}

TWindowMouseEvent At(int32_t x, int32_t y) {
    TWindowMouseEvent e;
    e.x = e.screenX = x;
    e.y = e.screenY = y;
    e.buttons = kMouseButtonLeft;
    return e;
}

// The middle of the region on screen.
TWindowMouseEvent OnRegion(const TColorByNumber& picture, const TPictureRegion& region) {
    const float zoom = picture.GetZoom();
    return At(picture.GetDrawOriginX() + static_cast<int32_t>((static_cast<float>(region.x) + region.w / 2.0f) * zoom),
              picture.GetDrawOriginY() + static_cast<int32_t>((static_cast<float>(region.y) + region.h / 2.0f) * zoom));
}

// The next unfilled region of the selected colour, or null.
const TPictureRegion* NextTarget(const TColorByNumber& picture) {
    for (const auto& region : picture.GetRegions()) {
        if (!region->filled && region->colorIndex == picture.GetSelectedColor()) return region.get();
    }
    return nullptr;
}

// With LUMOVEX_BOARD_SHOT set, the frame drawn is also written there as a PNG, to look at.
void SaveShot() {
    const char* path = std::getenv("LUMOVEX_BOARD_SHOT");
    if (path == nullptr) return;
    SDL_Renderer* renderer = TBoardWorld::Get().Sdl();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 1366, 768, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
    IMG_SavePNG(shot, path);
    SDL_FreeSurface(shot);
}

void BM_BoardFrame(benchmark::State& state) {
    if (!TBoardWorld::Get().Ready()) {
        state.SkipWithError("the staged assets or the picture are missing");
        return;
    }
    GetWindowManager()->OnMouseMove(At(500, 300));
    Frame();
    // Present leaves the back buffer undefined: the shot is of a frame drawn anew.
    {
        SDL_Renderer* renderer = TBoardWorld::Get().Sdl();
        SDL_RenderClear(renderer);
        GetWindowManager()->Draw();
        SaveShot();
    }
    double totalMs = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        GetWindowManager()->OnMouseMove(At(500, 300));
        Frame();
        totalMs += Ms(Clock::now() - t0);
    }
    const double frameMs = totalMs / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs;
    state.counters["budget_pct"] = 100.0 * frameMs / kFrameBudgetMs;
    state.counters["allowed_pct"] = 12.0;
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_BoardClick(benchmark::State& state) {
    if (!TBoardWorld::Get().Ready()) {
        state.SkipWithError("the staged assets or the picture are missing");
        return;
    }
    TBoardMahjong* board = GetBoard();
    TColorByNumber& picture = board->GetPicture();
    const TComposedView& view = picture.GetComposedView();
    Frame();
    double totalMs = 0.0;
    int64_t composed = 0;
    double regionPixels = 0.0;
    const int32_t wholeBefore = view.WholeCompositions();
    for (auto _ : state) {
        const TPictureRegion* target = NextTarget(picture);
        if (target == nullptr || board->GetState() != kBoardPlaying) {
            state.SkipWithError("no region left to fill");
            return;
        }
        const TWindowMouseEvent e = OnRegion(picture, *target);
        const int64_t before = view.ComposedPixels();
        const auto t0 = Clock::now();
        GetWindowManager()->OnMouseDown(e);
        GetWindowManager()->OnMouseUp(e);
        Frame();
        const double ms = Ms(Clock::now() - t0);
        if (!target->filled) {
            state.SkipWithError("a click filled nothing");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
        composed += view.ComposedPixels() - before;
        regionPixels += static_cast<double>(target->w * target->h) * picture.GetZoom() * picture.GetZoom();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["click_ms"] = totalMs / n;
    state.counters["budget_pct"] = 100.0 * (totalMs / n) / kFrameBudgetMs;
    state.counters["composed_px"] = static_cast<double>(composed) / n;
    state.counters["region_px"] = regionPixels / n;
    state.counters["whole_compositions"] = view.WholeCompositions() - wholeBefore;
}
// Fewer clicks than the picture has regions, so the level never ends inside the run.
BENCHMARK(BM_BoardClick)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(120);

}  // namespace
