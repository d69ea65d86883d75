// The map's previews, built on their worker threads from the build's staged pictures: one
// tile alone, and the full page group of eight tiles of the first stage. Each iteration
// starts the workers, waits on the main thread until every tile's ready flag is set, then
// joins them. The eight workers run side by side, so the group should take less than
// twice the wall time of one tile (compare the two rows' real times).
//
// Everything runs in a temporary folder (the save folder among it) that links to the
// staged assets.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench_support.h"
#include "core/environment.h"
#include "core/renderer.h"
#include "data/terminology.h"
#include "game/stages.h"
#include "screens/layout_item.h"
#include "ui/ui_info_holder.h"

namespace fs = std::filesystem;
using benchsupport::CloseBenchScreen;
using benchsupport::EnterScratchFolder;
using benchsupport::OpenBenchScreen;
using benchsupport::RemoveScratchFolder;

namespace {

class TPreviewWorld {
public:
    static TPreviewWorld& Get() {
        static TPreviewWorld world;
        return world;
    }
    bool Ready() const { return mReady; }
    ~TPreviewWorld() {
        JoinPreviewWorkers();
        FreeStages();
        CloseBenchScreen(mWindow);
        RemoveScratchFolder(mRoot);
    }

private:
    TPreviewWorld() {
        const fs::path staged = LUMOVEX_STAGED_ASSETS;
        if (!fs::exists(staged / "pictures") || !fs::exists(staged / "stages.xml")) return;
        mRoot = EnterScratchFolder("lumovex-preview-bench");
        fs::create_directory_symlink(staged, mRoot + "/assets");
        mWindow = OpenBenchScreen(false);
        TAppEnvironment* env = GetAppEnvironment();
        env->SetCompanyFolderName("Quorvane");
        env->SetGameFolderName("Lumovex1");
        env->CreateUserFolders();
        GlobalUIHolder().LoadFile("ui/interface.xml");
        LoadStages("stages.xml");
        mReady = GetStage(0, false) != nullptr && GetStage(0, false)->levels.size() >= TLayoutItemSet::kGroupSize;
    }

    std::string mRoot;
    SDL_Window* mWindow = nullptr;
    bool mReady = false;
};

// Until every tile's worker has published its result, then the workers joined.
template <class Tiles>
void WaitForPreviews(const Tiles& tiles) {
    for (;;) {
        bool all = true;
        for (const auto& tile : tiles) all = all && tile->IsReady();
        if (all) break;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    GetPreviewWorkers().JoinAll();
}

void BM_MapPreviewOneTile(benchmark::State& state) {
    if (!TPreviewWorld::Get().Ready()) {
        state.SkipWithError("the staged pictures are missing");
        return;
    }
    const std::string picture = GetStage(0, false)->levels[0]->fileName;
    StaticImage background;
    StaticImage frame;
    for (auto _ : state) {
        std::vector<std::unique_ptr<TLayoutItem>> tiles;
        tiles.push_back(std::make_unique<TLayoutItem>(0, picture, 0, 0, &background, &frame));
        tiles.back()->StartPreview("1");
        WaitForPreviews(tiles);
    }
}
BENCHMARK(BM_MapPreviewOneTile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MapPreviewPageGroup(benchmark::State& state) {
    if (!TPreviewWorld::Get().Ready()) {
        state.SkipWithError("the staged pictures are missing");
        return;
    }
    TLayoutItemSet tiles;
    for (auto _ : state) {
        tiles.Build(0, 0, 0, 0, "1");
        WaitForPreviews(tiles.ShownGroup());
    }
    state.counters["tiles"] = static_cast<double>(tiles.ShownGroup().size());
}
BENCHMARK(BM_MapPreviewPageGroup)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
