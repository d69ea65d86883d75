// A whole game, end to end: the real program started in-process, headless, and driven
// through its frame loop with SDL events (mouse moves, presses, releases, typed text, in
// window coordinates), on the build's staged assets. Time is a fake clock that every
// frame moves on by one sixtieth of a second, so the fades, flights and splash images run
// their course in as many frames as a player would see, whatever the machine's speed.
// Each screen on the way is read back from the renderer into "screenshots/game-*.png" in
// the build folder, for a person to look at. A second start then reads back what the
// first one saved.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/frame_loop.h"
#include "audio/sound_manager.h"
#include "app/frame_pacer.h"
#include "app/game_app.h"
#include "app/startup.h"
#include "audio/sound_log_fixture.h"
#include "core/display.h"
#include "core/file_layer.h"
#include "core/renderer.h"
#include "core/task.h"
#include "platform/window_frame.h"
#include "game/board_mahjong.h"
#include "game/settings.h"
#include "game/user_info.h"
#include "screens/tutorial_window.h"
#include "support/sandbox.h"
#include "ui/my_image.h"
#include "ui/simple_text_image.h"
#include "ui/ui_info_holder.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace {

namespace fs = std::filesystem;

// The fake clock: nanoseconds since the test began; the pacer's sleep moves it on.
uint64_t gNow = 0;
uint64_t FakeClock() { return gNow; }
void FakeSleep(uint64_t nanoseconds) { gNow += nanoseconds; }
uint32_t FakeTicks() { return static_cast<uint32_t>(gNow / 1000000u); }

using audiotest::TSoundLog;

class WholeGameTest : public testsupport::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        const fs::path staged = fs::path(LUMOVEX_BINARY_DIR) / "assets";
        ASSERT_TRUE(fs::exists(staged / "branding" / "splash1.png")) << "the build stages the assets first";
        ASSERT_TRUE(Box().Link(staged.string(), "assets"));
        mShots = fs::path(LUMOVEX_BINARY_DIR) / "screenshots";
        fs::create_directories(mShots);
        gNow = 0;
        TMyTask::SetTickSource(&FakeTicks);
        GetFramePacer().SetClock(&FakeClock, &FakeSleep);
    }
    void TearDown() override {
        if (mRunning) ShutdownGame();
        TMyTask::SetTickSource(nullptr);
        GetFramePacer().SetClock(nullptr, nullptr);
        gAppState = TAppState{};
        gDisplay = TDisplaySizes{};
        SandboxTest::TearDown();
    }

    void Start() {
        gAppState = TAppState{};
        // What the profile held in memory is forgotten: the second start reads the disk.
        GetUserInfo()->Reset();
        ASSERT_TRUE(StartGame());
        mRunning = true;
        GetSoundManager()->SetRequestListener(&mSounds);
    }
    std::string Saved(const std::string& name) { return Box().ReadFile("Quorvane/Lumovex1/" + name); }
    void Stop() {
        GetSoundManager()->SetRequestListener(nullptr);
        ShutdownGame();
        mRunning = false;
    }
    void Frames(int count) {
        for (int i = 0; i < count && !gAppState.quit; ++i) RunFrame();
    }
    // Frames until the condition holds (at most the given number).
    bool FramesUntil(const std::function<bool()>& condition, int most = 1200) {
        for (int i = 0; i < most && !gAppState.quit; ++i) {
            if (condition()) return true;
            RunFrame();
        }
        return condition();
    }
    static TMyWindow* TopScreen() {
        const std::vector<TMyWindow*>& stack = GetWindowManager()->GetMainStack();
        return stack.empty() ? nullptr : stack.back();
    }
    static TMyWindow* TopDialog() {
        const std::vector<TMyWindow*>& list = GetWindowManager()->GetTopList();
        return list.empty() ? nullptr : list.back();
    }
    bool ScreenIs(int32_t id) {
        return FramesUntil([id] {
            TMyWindow* screen = TopScreen();
            return screen != nullptr && screen->GetId() == id && GetWindowManager()->GetCurrentFader() == nullptr;
        });
    }
    // The dialog of that id on top, at rest.
    TMyWindow* DialogAtRest(int32_t id) {
        TMyWindow* found = nullptr;
        FramesUntil([&] {
            TMyWindow* dialog = TopDialog();
            if (dialog == nullptr || dialog->GetId() != id || !dialog->IsInputEnabled()) return false;
            found = dialog;
            return true;
        });
        Frames(30);
        return found;
    }

    // SDL events at a logical point, turned into window pixels as the display lays it out.
    static void Push(Uint32 type, int32_t x, int32_t y) {
        SDL_Event event{};
        event.type = type;
        int32_t wx = 0;
        int32_t wy = 0;
        LogicalToWindow(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, wx, wy);
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = wx;
            event.motion.y = wy;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.clicks = 1;
            event.button.x = wx;
            event.button.y = wy;
        }
        SDL_PushEvent(&event);
    }
    void ClickAt(int32_t x, int32_t y) {
        Push(SDL_MOUSEMOTION, x, y);
        Frames(2);
        Push(SDL_MOUSEBUTTONDOWN, x, y);
        Frames(2);
        Push(SDL_MOUSEBUTTONUP, x, y);
        Frames(2);
    }
    // A click in the middle of a control of a window on screen.
    void Click(TMyWindow* window, const std::string& control) {
        ASSERT_NE(window, nullptr) << control;
        TMyWindow* child = window->FindChild(control);
        ASSERT_NE(child, nullptr) << control;
        int32_t x = 0;
        int32_t y = 0;
        child->GetAbsolutePosition(x, y);
        ClickAt(x + child->GetWidth() / 2, y + child->GetHeight() / 2);
    }
    void Type(const std::string& text) {
        for (char c : text) {
            SDL_Event event{};
            event.type = SDL_TEXTINPUT;
            event.text.text[0] = c;
            SDL_PushEvent(&event);
            Frames(1);
        }
    }
    // A point of the screen where the board's picture finds the region: inside the paint
    // view, on a pixel whose neighbours two pixels away are the region's too, so that the
    // window pixel the event is sent at comes back to the region whatever the rounding.
    static bool RegionPoint(const TPictureRegion& region, int32_t& x, int32_t& y) {
        const TColorByNumber& picture = GetBoard()->GetPicture();
        const TUIBaseBox* view = GlobalUIHolder().FindBox("paintview");
        const float zoom = picture.GetZoom();
        const int32_t left = picture.GetDrawOriginX() + static_cast<int32_t>(static_cast<float>(region.x) * zoom);
        const int32_t top = picture.GetDrawOriginY() + static_cast<int32_t>(static_cast<float>(region.y) * zoom);
        const int32_t right = left + static_cast<int32_t>(static_cast<float>(region.w) * zoom) + 1;
        const int32_t bottom = top + static_cast<int32_t>(static_cast<float>(region.h) * zoom) + 1;
        for (int32_t py = top; py <= bottom; ++py) {
            for (int32_t px = left; px <= right; ++px) {
                if (view != nullptr && (px < view->x + 2 || px >= view->x + view->w - 2 || py < view->y + 2 ||
                                        py >= view->y + view->h - 2)) {
                    continue;
                }
                bool inside = true;
                for (int32_t dy = -2; dy <= 2 && inside; dy += 2) {
                    for (int32_t dx = -2; dx <= 2 && inside; dx += 2) {
                        TWindowMouseEvent event;
                        event.x = event.screenX = px + dx;
                        event.y = event.screenY = py + dy;
                        inside = picture.HitRegion(event) == &region;
                    }
                }
                if (inside) {
                    x = px;
                    y = py;
                    return true;
                }
            }
        }
        return false;
    }
    // The first unfilled region of the colour (or, with other, of any other colour).
    static const TPictureRegion* Unfilled(int32_t color, bool other) {
        for (const auto& region : GetBoard()->GetPicture().GetRegions()) {
            if (!region->filled && (region->colorIndex == color) != other) return region.get();
        }
        return nullptr;
    }
    // One click on the region.
    void ClickOn(const TPictureRegion& region) {
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(RegionPoint(region, x, y));
        ClickAt(x, y);
    }
    // Clicks on the region until it is filled (a tip over the board may take a click, and
    // the board lets the first click after a pause go).
    bool Paint(const TPictureRegion& region) {
        int32_t x = 0;
        int32_t y = 0;
        if (!RegionPoint(region, x, y)) return false;
        for (int attempt = 0; attempt < 4 && !region.filled; ++attempt) {
            ClickAt(x, y);
            Frames(4);
        }
        return region.filled;
    }

    // The splash images, each cut short by a click, then the main menu at rest.
    void ToMainMenu(bool splashShot = false) {
        ASSERT_TRUE(FramesUntil([] { return TopScreen() != nullptr && TopScreen()->GetId() == -1; }));
        Frames(40);
        if (splashShot) Shot("splash");
        ClickAt(683, 384);
        Frames(60);
        ClickAt(683, 384);
        ASSERT_TRUE(ScreenIs(5));
        Frames(60);
    }
    // Play without a player: the name entry, where the default name goes with the first
    // letter typed, then the map.
    void NewPlayerToMap(const std::string& name, const std::string& shot = std::string()) {
        Click(TopScreen(), "main_play");
        TMyWindow* entry = DialogAtRest(101);
        ASSERT_NE(entry, nullptr);
        Type(name);
        if (!shot.empty()) Shot(shot);
        Click(entry, "ok");
        ASSERT_TRUE(ScreenIs(6));
        Frames(120);
    }
    // The first card of the map's page, clicked until the board plays (the map's first tip
    // takes a click of its own).
    void MapToBoard() {
        for (int attempt = 0; attempt < 4 && TopScreen()->GetId() != 4; ++attempt) {
            ClickAt(223 + 100, 140 + 100);
            FramesUntil([] { return TopScreen()->GetId() == 4 && GetWindowManager()->GetCurrentFader() == nullptr; }, 200);
        }
        ASSERT_TRUE(ScreenIs(4));
        ASSERT_TRUE(FramesUntil([] { return GetBoard()->GetState() == kBoardPlaying; }));
    }
    // The tutorial tip of that key, shown and at rest.
    bool TipAtRest(const std::string& key) {
        return FramesUntil([&key] { return TipShows() && GetTutorialWindow()->GetTipKey() == key &&
                                           GetTutorialWindow()->GetAlpha() >= 1.0f; });
    }

    // Clicks away the tips that come over the screen within a second and a half of each
    // other (a tip done may lead to the next one).
    void ClearTips() {
        for (int round = 0; round < 8; ++round) {
            if (!FramesUntil([] { return TipShows(); }, 90)) return;
            TMyWindow* tip = GetTutorialWindow();
            ClickAt(tip->GetX() + tip->GetWidth() / 2, tip->GetY() + tip->GetHeight() / 2);
            FramesUntil([] { return !TipShows(); }, 120);
        }
    }
    static bool TipShows() {
        if (!TutorialWindowExists()) return false;
        TMyTutorialWindow* tip = GetTutorialWindow();
        const std::vector<TMyWindow*>& list = GetWindowManager()->GetTopList();
        return std::find(list.begin(), list.end(), tip) != list.end() && tip->GetAlpha() > 0.0f && !tip->IsDone();
    }

    // The frame just presented, the whole window read back from the renderer: SDL reads
    // the viewport's rectangle alone, and the logical screen's viewport leaves out the bars.
    void Shot(const std::string& name) {
        SDL_Renderer* renderer = GetRenderer()->GetRenderer();
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect viewport{};
        SDL_RenderGetViewport(renderer, &viewport);
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        SDL_RenderGetScale(renderer, &scaleX, &scaleY);
        SDL_RenderSetScale(renderer, 1.0f, 1.0f);
        SDL_RenderSetViewport(renderer, nullptr);
        const int read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch);
        SDL_RenderSetScale(renderer, scaleX, scaleY);
        SDL_RenderSetViewport(renderer, &viewport);
        ASSERT_EQ(read, 0);
        char number[8];
        std::snprintf(number, sizeof number, "%02d", ++mShotCount);
        const std::string file = (mShots / ("game-" + std::string(number) + "-" + name + ".png")).string();
        EXPECT_EQ(IMG_SavePNG(surface, file.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
    }

    // The window's pixels now.
    static std::vector<uint32_t> Window() {
        SDL_Renderer* renderer = GetRenderer()->GetRenderer();
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        EXPECT_EQ(FrameReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4), 0);
        for (uint32_t& p : pixels) p |= 0xFF000000u;  // the window has no alpha
        return pixels;
    }
    // The frame the loop just showed (drawn, or left as it was when nothing changed) against
    // the same moment drawn again on the plain path (every draw sent, nothing kept): the
    // same pixels.
    void ExpectKeptLikePlain(const std::string& screen) {
        const std::vector<uint32_t> kept = Window();
        SetWindowFrameKeeping(false);
        BeginWindowFrame(GetRenderer()->GetRenderer());
        DrawFrame();
        EXPECT_TRUE(EndWindowFrame());
        const std::vector<uint32_t> plain = Window();
        SetWindowFrameKeeping(true);
        ASSERT_EQ(kept.size(), plain.size());
        size_t differ = 0;
        for (size_t i = 0; i < kept.size(); ++i) differ += kept[i] != plain[i] ? 1 : 0;
        EXPECT_EQ(differ, 0u) << screen << ": pixels that differ";
    }

    fs::path mShots;
    int mShotCount = 0;
    bool mRunning = false;
    TSoundLog mSounds;
};

TEST_F(WholeGameTest, AFirstGameFromTheSplashToAPaintedPictureIsReadBackByTheSecondStart) {
    Start();
    ToMainMenu(true);
    Shot("mainmenu");

    NewPlayerToMap("Rose", "nameentry");
    ASSERT_EQ(GetSettings()->GetUserCount(), 1);
    EXPECT_EQ(GetSettings()->GetUserNameAt(0), "Rose");
    Shot("map");

    // The first picture of the first stage, on the board.
    MapToBoard();
    TBoardMahjong* board = GetBoard();
    EXPECT_EQ(board->GetStageIndex(), 0);
    EXPECT_EQ(board->GetLevelIndex(), 0);
    const TColorByNumber& picture = board->GetPicture();
    ASSERT_GT(picture.GetRegions().size(), 10u);
    Frames(60);
    Shot("board");
    ClearTips();

    // One wrong colour on the way: the region stays empty and the board says so.
    const TPictureRegion* wrong = Unfilled(picture.GetSelectedColor(), true);
    ASSERT_NE(wrong, nullptr);
    ClickOn(*wrong);
    Frames(4);
    EXPECT_FALSE(wrong->filled);
    EXPECT_GE(mSounds.Count("wrongcolor"), 1);

    // Region by region, each in the colour the table has chosen.
    size_t painted = 0;
    while (!picture.IsComplete() && painted < picture.GetRegions().size()) {
        const TPictureRegion* region = Unfilled(picture.GetSelectedColor(), false);
        ASSERT_NE(region, nullptr) << "no region left of the selected colour " << picture.GetSelectedColor();
        ASSERT_TRUE(Paint(*region)) << "region " << painted;
        ++painted;
        if (painted == picture.GetRegions().size() / 2) Shot("board_half");
    }
    EXPECT_TRUE(picture.IsComplete());
    // A fill sounds, and the fill that finishes a colour sounds that instead.
    EXPECT_GT(mSounds.Count("fillcell"), 0);
    EXPECT_EQ(mSounds.Count("colorcomplete"), static_cast<int>(board->GetColorTable().GetItems().size()));

    // The level-complete window, then the next picture.
    TMyWindow* complete = DialogAtRest(314);
    ASSERT_NE(complete, nullptr);
    Frames(180);
    Shot("levelcomplete");
    Click(complete, "nextlevel");
    ASSERT_TRUE(FramesUntil([board] { return board->GetLevelIndex() == 1 && board->GetState() == kBoardPlaying; }));
    Frames(60);
    Shot("nextlevel");
    ClearTips();

    // The game menu, and back to the main menu after its question.
    Click(TopScreen(), "menubtn");
    TMyWindow* menu = DialogAtRest(10);
    ASSERT_NE(menu, nullptr);
    Shot("gamemenu");
    Click(menu, "gamemenu_quit");
    TMyWindow* leave = DialogAtRest(44);
    ASSERT_NE(leave, nullptr);
    Shot("quitgame");
    Click(leave, "ok");
    ASSERT_TRUE(ScreenIs(5));
    Frames(60);
    Shot("mainmenu_again");

    // Quit, confirmed.
    Click(TopScreen(), "main_exit");
    TMyWindow* question = DialogAtRest(20);
    ASSERT_NE(question, nullptr);
    Shot("quit");
    Click(question, "ok");
    ASSERT_TRUE(FramesUntil([] { return gAppState.quit; }, 200));
    Stop();

    // The second start: the player, the profile and the picture's progress, from disk.
    Start();
    ASSERT_EQ(GetSettings()->GetUserCount(), 1);
    EXPECT_EQ(GetSettings()->GetUserNameAt(0), "Rose");
    EXPECT_EQ(GetSettings()->GetCurrentUser(), 0);
    EXPECT_TRUE(FileExists("user:settings.dat"));
    EXPECT_TRUE(FileExists("user:user1"));
    TUserInfo* profile = GetUserInfo();
    EXPECT_EQ(profile->GetCurrentMode(), 0);
    EXPECT_EQ(profile->GetDifficultyPreset(), 0);
    const TModeProgress& progress = profile->GetModeRecord(0);
    EXPECT_NE(progress.flag3, 0);
    EXPECT_EQ(progress.stageIndex, 0);
    EXPECT_EQ(progress.levelIndex, 1);
    ASSERT_FALSE(progress.levels.empty());
    EXPECT_GT(progress.levels[0].bestScore, 0);
    EXPECT_TRUE(FileExists("user:1/balloon.dat")) << "the first picture's progress file";
    // Play now leads straight to the map, the painted picture on its first card.
    ToMainMenu();
    Click(TopScreen(), "main_play");
    ASSERT_TRUE(ScreenIs(6));
    EXPECT_EQ(TopDialog() == nullptr || TopDialog()->GetId() != 101, true);
    Frames(120);
    Shot("map_again");
    Stop();
}

TEST_F(WholeGameTest, ExpertRunsTheClockLightsADropForEveryWrongColourAndTheStarsCountThem) {
    Start();
    ToMainMenu();
    NewPlayerToMap("Ivy");
    MapToBoard();
    ClearTips();
    TBoardMahjong* board = GetBoard();
    const TColorByNumber& picture = board->GetPicture();
    EXPECT_FALSE(board->GetTimerLabel()->IsVisible());

    // Expert, from the game menu's difficulty dialog.
    Click(TopScreen(), "menubtn");
    TMyWindow* menu = DialogAtRest(10);
    ASSERT_NE(menu, nullptr);
    Click(menu, "gamemenu_changedifficulty");
    TMyWindow* difficulty = DialogAtRest(11);
    ASSERT_NE(difficulty, nullptr);
    Click(difficulty, "expertcb");
    Frames(10);
    Shot("difficulty_expert");
    Click(difficulty, "ok");
    ASSERT_TRUE(FramesUntil([menu] { return TopDialog() == menu && menu->IsVisible(); }));
    // The clock is set while the menu holds it.
    const float limit = static_cast<float>(picture.GetRegions().size()) * 2.0f;
    EXPECT_EQ(board->GetStats().timeLimit, limit);
    EXPECT_EQ(board->GetTimer().GetValue(), limit);
    Click(menu, "gamemenu_continue");
    ASSERT_TRUE(FramesUntil([] { return TopDialog() == nullptr; }));
    Frames(60);
    EXPECT_TRUE(board->GetTimerLabel()->IsVisible());
    EXPECT_LT(board->GetTimer().GetValue(), limit - 0.9f);
    Shot("board_expert_clock");

    // Six wrong colours: the five drops light, one by one.
    ASSERT_EQ(board->GetErrorMarkers().size(), 15u);
    const auto lit = [board] {
        int n = 0;
        for (TMyImage* marker : board->GetErrorMarkers()) n += marker->IsVisible() && marker->IsChecked() ? 1 : 0;
        return n;
    };
    const auto shown = [board] {
        int n = 0;
        for (TMyImage* marker : board->GetErrorMarkers()) n += marker->IsVisible() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 5);
    EXPECT_EQ(lit(), 0);
    for (int i = 1; i <= 6; ++i) {
        const TPictureRegion* wrong = Unfilled(picture.GetSelectedColor(), true);
        ASSERT_NE(wrong, nullptr);
        ClickOn(*wrong);
        Frames(2);
        EXPECT_EQ(picture.GetErrorCount(), i);
        EXPECT_EQ(lit(), std::min(i, 5));
    }
    EXPECT_EQ(mSounds.Count("wrongcolor"), 6);
    Shot("board_expert_drops");

    // Finished in time with six mistakes: "complete,0error,80time" earns two stars.
    while (!picture.IsComplete()) {
        const TPictureRegion* region = Unfilled(picture.GetSelectedColor(), false);
        ASSERT_NE(region, nullptr);
        ASSERT_TRUE(Paint(*region));
    }
    ASSERT_NE(DialogAtRest(314), nullptr);
    EXPECT_FALSE(board->IsTimeOver());
    EXPECT_EQ(board->GetStats().errors, 6);
    // With six mistakes the no-mistake star is lost, so the second star is the time star: the
    // finish came within four fifths of the limit.
    EXPECT_EQ(board->GetResult().starsEarned, 2);
    Frames(180);
    Shot("levelcomplete_expert");
    Stop();
}

TEST_F(WholeGameTest, AClickThatDismissesATipOverThePicturePaintsNothing) {
    Start();
    ToMainMenu();
    NewPlayerToMap("Iris");
    MapToBoard();
    const TColorByNumber& picture = GetBoard()->GetPicture();
    // The first stage's first tip comes over the board a second after the level starts.
    ASSERT_TRUE(TipAtRest("TipMoveToPaint"));
    Shot("tip_over_board");
    const TPictureRegion* region = Unfilled(picture.GetSelectedColor(), false);
    ASSERT_NE(region, nullptr);
    const int fills = mSounds.Count("fillcell");
    ClickOn(*region);
    Frames(4);
    // The click closed the tip and went no further.
    EXPECT_TRUE(GetTutorialWindow()->IsDone());
    EXPECT_FALSE(region->filled);
    EXPECT_EQ(mSounds.Count("fillcell"), fills);
    // Once the tips are done, a click paints.
    ClearTips();
    ClickOn(*region);
    Frames(4);
    EXPECT_TRUE(region->filled);
    Stop();
}

// The players as the settings list them.
std::vector<std::pair<int32_t, std::string>> PlayerList() {
    std::vector<std::pair<int32_t, std::string>> players;
    for (const TPlayerEntry& player : GetSettings()->GetPlayers()) players.emplace_back(player.id, player.name);
    return players;
}

// Start-up over a save folder whose settings file and current profile are damaged.
TEST_F(WholeGameTest, ADamagedSettingsFileAndProfileAreKeptAsideAndNoPlayerIsLost) {
    Start();
    GetSettings()->AddUser("Annie");
    GetSettings()->AddUser("Bob");
    GetUserInfo()->AddScore(70);
    GetSettings()->SaveProfile();
    Stop();
    std::string settings = Saved("settings.dat");
    ASSERT_EQ(settings.size(), 39u);
    const std::string annie = Saved("user1");
    const std::string bob = Saved("user2");
    // One flipped bit in the check value, and Bob's profile cut short.
    settings[0] = static_cast<char>(settings[0] ^ 0x01);
    Box().WriteFile("Quorvane/Lumovex1/settings.dat", settings);
    Box().WriteFile("Quorvane/Lumovex1/user2", bob.substr(0, 20));

    Start();
    EXPECT_EQ(PlayerList(), (std::vector<std::pair<int32_t, std::string>>{{1, "Annie"}, {2, "Bob"}}));
    EXPECT_EQ(GetSettings()->GetUserName(), "Bob");
    // Bob's profile starts anew; Annie's is untouched.
    EXPECT_EQ(GetUserInfo()->GetCurrentModeProgress().scoreTotal, 0);
    GetSettings()->AddUser("Cy");
    EXPECT_EQ(GetSettings()->GetPlayers().back().id, 3);
    Stop();

    const std::string log = Saved("log.txt");
    const size_t sounds = log.find("load sounds complete");
    ASSERT_NE(sounds, std::string::npos) << log;
    EXPECT_EQ(log.find("load settings complete", sounds), std::string::npos) << log;
    size_t at = sounds;
    for (const char* line : {"user:settings.dat is damaged: kept as user:settings.dat.damaged",
                             "players recovered from the save folder: 2",
                             "load settings failed: the player list is recovered",
                             "user:user2 is damaged: kept as user:user2.damaged",
                             "load userinfo failed: the profile starts anew", "int complete"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << log;
    }
    EXPECT_EQ(Saved("settings.dat.damaged"), settings);
    EXPECT_EQ(Saved("user2.damaged"), bob.substr(0, 20));
    EXPECT_EQ(Saved("user1"), annie);

    // The next start reads all three players and Cy's profile.
    Start();
    EXPECT_EQ(PlayerList(), (std::vector<std::pair<int32_t, std::string>>{{1, "Annie"}, {2, "Bob"}, {3, "Cy"}}));
    EXPECT_EQ(GetSettings()->GetUserName(), "Cy");
    Stop();
    const std::string clean = Saved("log.txt");
    EXPECT_NE(clean.find("load settings complete", clean.find("load sounds complete")), std::string::npos);
    EXPECT_NE(clean.find("load userinfo complete"), std::string::npos);
}

}  // namespace

// The kept frames (draws under the backdrop dropped, the still bottom copied from a kept
// texture, unchanged frames not drawn) show what the plain path draws, pixel for pixel: on
// the main menu while its room moves, on the idle map (whose frames are then not drawn at
// all) and with the pointer over a card, and on the board.
TEST_F(WholeGameTest, KeptFramesShowThePixelsOfThePlainPathOnTheScreensOfAFirstGame) {
    Start();
    ASSERT_TRUE(FramesUntil([] { return TopScreen() != nullptr && TopScreen()->GetId() == -1; }));
    ClickAt(683, 384);
    Frames(60);
    ClickAt(683, 384);
    ASSERT_TRUE(ScreenIs(5));
    const uint64_t layers = GetKeptLayerCopies();
    for (int i = 0; i < 4; ++i) {
        Frames(25);
        ExpectKeptLikePlain("main menu " + std::to_string(i));
    }

    Click(TopScreen(), "main_play");
    TMyWindow* entry = DialogAtRest(101);
    ASSERT_NE(entry, nullptr);
    ExpectKeptLikePlain("name entry");
    Type("Rose");
    Click(entry, "ok");
    ASSERT_TRUE(ScreenIs(6));
    Frames(120);
    ExpectKeptLikePlain("map");
    // Idle, the map's frames are not drawn; the pointer over a card draws its frame.
    const uint64_t skipped = GetSkippedWindowFrames();
    Frames(30);
    EXPECT_GE(GetSkippedWindowFrames(), skipped + 25);
    ExpectKeptLikePlain("idle map");
    Push(SDL_MOUSEMOTION, 223 + 100, 140 + 100);
    const uint64_t sent = GetSentWindowDraws();
    Frames(3);
    EXPECT_GT(GetSentWindowDraws(), sent);
    ExpectKeptLikePlain("map with a card under the pointer");
    EXPECT_GT(GetKeptLayerCopies(), layers);

    for (int attempt = 0; attempt < 4 && TopScreen()->GetId() != 4; ++attempt) {
        ClickAt(223 + 100, 140 + 100);
        FramesUntil([] { return TopScreen()->GetId() == 4 && GetWindowManager()->GetCurrentFader() == nullptr; }, 200);
    }
    ASSERT_TRUE(ScreenIs(4));
    Frames(60);
    ExpectKeptLikePlain("board");
}
