// The map tiles' worker threads, run under ThreadSanitizer as well: the map is paged back
// and forth, its textures reloaded and the map itself destroyed while slow loads still run
// on their workers. No tile's data may be freed or read under a running worker, every
// result must be freed on the main thread once its worker is joined, and no worker may
// touch the renderer.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "game/picture_fixture.h"
#include "screens/map_window.h"
#include "screens/screens_fixture.h"

namespace {

using screenstest::ScreensTest;

// Loads held back until the test lets them go; counts them.
class TLoadGate {
public:
    void Open() {
        std::lock_guard<std::mutex> lock(mMutex);
        mOpen = true;
        mChanged.notify_all();
    }
    // Lets the first `count` loads through at once.
    void PassFirst(int count) {
        std::lock_guard<std::mutex> lock(mMutex);
        mPass = count;
    }
    void Load(TColorByNumber& picture, const std::string& path, const std::string& folder) {
        {
            std::unique_lock<std::mutex> lock(mMutex);
            ++mStarted;
            mChanged.notify_all();
            const bool passes = mStarted <= mPass;
            mChanged.wait(lock, [&] { return mOpen || passes; });
        }
        picture.LoadPreview(path, folder);
        std::lock_guard<std::mutex> lock(mMutex);
        ++mFinished;
        mChanged.notify_all();
    }
    // Waits until that many loads have begun.
    void WaitStarted(int count) {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [&] { return mStarted >= count; });
    }
    // Waits for that many finished loads.
    void WaitFinished(int count) {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [&] { return mFinished >= count; });
    }
    int Started() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mStarted;
    }
    int Finished() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mFinished;
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mOpen = false;
    int mPass = 0;
    int mStarted = 0;
    int mFinished = 0;
};

class PreviewThreadsTest : public ScreensTest {
protected:
    static constexpr int kPages = 3;

    void SetUp() override {
        ScreensTest::SetUp();
        WritePicture();
        std::string stage = "<stage>";
        for (int i = 0; i < 8; ++i) stage += "<level filename=\"test.xml\" name=\"T\" laytype=\"1\"/>";
        stage += "</stage>";
        std::string stages;
        for (int i = 0; i < kPages; ++i) stages += stage;
        Box().WriteFile("assets/stages.xml", "<s><stages folder=\"pic/\">" + stages + "</stages><stagesusual folder=\"pic/\">" +
                                                 stage + "</stagesusual></s>");
        LoadStages("stages.xml");
        GetSettings()->AddUser("Anna");
        // The later pages are open.
        for (int i = 0; i < 8; ++i) GetUserInfo()->GetModeRecord(0).levels[static_cast<size_t>(i)].bestScore = 1;
        SetPreviewLoader([this](TColorByNumber& picture, const std::string& path, const std::string& folder) {
            mGate.Load(picture, path, folder);
        });
    }
    void TearDown() override {
        // Whatever the test left blocked goes on and is joined.
        mGate.Open();
        ScreensTest::TearDown();
    }

    // The small picture of the game's picture tests, its preview images included.
    void WritePicture() {
        using namespace picturetest;
        std::string xml = "<picture name='assets/pic/img/test' strokename='assets/pic/img/teststroke'>";
        for (const TRegionSpec& r : DefaultRegions()) {
            xml += "<rect rect='" + r.rect + "' prevrect='" + r.rect + "' numrect='" + r.numrect + "' color='" + r.color +
                   "' coloridx='" + std::to_string(r.colorIndex) + "' infocolor='" + r.key + "'/>";
        }
        Box().WriteFile("assets/pic/test.xml", xml + "</picture>");
        SavePng("assets/pic/img/testprev.png", kW, kH, [](int x, int y) { return AbgrToArgb(IndexAt(x, y)); });
        SavePng("assets/pic/img/teststrokeprev.png", kW, kH,
                [](int x, int y) { return IsStroke(x, y) ? 0xFF000000u : 0u; });
        SavePng("assets/pic/img/testprevresult2.png", kW, kH,
                [](int x, int y) { return AbgrToArgb(ScramblePictureResultPixel(ResultAt(x, y))); });
    }
    // Remembers the previews of the page shown, to see later that they were all freed.
    void Watch(TMapWindow& map) {
        for (const auto& tile : map.GetTiles().ShownGroup()) mWatched.push_back(tile->GetPreview());
    }
    size_t LivePreviews() const {
        size_t live = 0;
        for (const auto& preview : mWatched) live += preview.expired() ? 0 : 1;
        return live;
    }
    bool LoggedOffThread() {
        return testsupport::ReadWholeFile(Box().SaveFolder() + "/log.txt").find("off the main thread") != std::string::npos;
    }

    TLoadGate mGate;
    std::vector<std::weak_ptr<TTilePreview>> mWatched;
};

TEST_F(PreviewThreadsTest, PagingQuicklyWhileSlowLoadsRunFreesNothingUnderAWorker) {
    TMapWindow* map = OpenScreen<TMapWindow>();
    Watch(*map);
    int pagesBuilt = 1;
    // Back and forth while every load is held: each page drops tiles whose workers run.
    for (int i = 0; i < 6; ++i) {
        map->OnClick(kMapWindowId, map, i % 2 == 0 ? 21 : 20, nullptr);
        ++pagesBuilt;
        Watch(*map);
        map->ReloadTextures();
        Run(1);
    }
    mGate.WaitStarted(8 * pagesBuilt);
    EXPECT_EQ(mGate.Started(), 8 * pagesBuilt);
    EXPECT_EQ(mGate.Finished(), 0);
    EXPECT_EQ(GetPreviewWorkers().GetCount(), static_cast<size_t>(8 * pagesBuilt));
    // Every dropped tile's result is kept for its worker.
    EXPECT_EQ(LivePreviews(), static_cast<size_t>(8 * pagesBuilt));

    // Now with the loads running while the pages turn and the previews upload.
    mGate.Open();
    for (int i = 0; i < 8; ++i) {
        map->OnClick(kMapWindowId, map, i % 2 == 0 ? 21 : 20, nullptr);
        ++pagesBuilt;
        Watch(*map);
        Run(1);
    }
    // The map goes while the last page's loads may still run.
    CloseScreen(map);
    JoinPreviewWorkers();
    EXPECT_EQ(mGate.Finished(), 8 * pagesBuilt);
    EXPECT_EQ(GetPreviewWorkers().GetCount(), 0u);
    EXPECT_EQ(LivePreviews(), 0u);
    EXPECT_FALSE(LoggedOffThread());
}

TEST_F(PreviewThreadsTest, ANewRendererReloadsOnlyThePreviewsWhoseWorkersAreDone) {
    mGate.PassFirst(3);
    TMapWindow* map = OpenScreen<TMapWindow>();
    mGate.WaitFinished(3);
    const auto& tiles = map->GetTiles().ShownGroup();
    // Each worker publishes its result a moment after its load returns.
    const auto readyCount = [&tiles] {
        int ready = 0;
        for (const auto& tile : tiles) ready += tile->IsReady() ? 1 : 0;
        return ready;
    };
    while (readyCount() < 3) std::this_thread::yield();
    Run(1);
    int uploaded = 0;
    for (const auto& tile : tiles) uploaded += tile->IsUploaded() ? 1 : 0;
    EXPECT_EQ(uploaded, 3);
    map->ReloadTextures();
    // Three loads more, for the three done; the five still held keep their workers.
    mGate.WaitStarted(8 + 3);
    EXPECT_EQ(mGate.Started(), 8 + 3);
    for (const auto& tile : tiles) EXPECT_FALSE(tile->IsUploaded());
    mGate.Open();
    JoinPreviewWorkers();
    Run(1);
    for (const auto& tile : tiles) {
        EXPECT_TRUE(tile->IsUploaded());
        EXPECT_FALSE(tile->IsComplete());
    }
    CloseScreen(map);
    EXPECT_FALSE(LoggedOffThread());
}

}  // namespace
