// The idle main menu and the idle map of the real program, walked to each screen by SDL
// events the way a player would go (the splash images, Play, the name entry's OK) and then
// left alone for a number of seconds on each. For each screen it prints the CPU share of
// one core (every thread, from the process's CPU time), the frames presented a second, the
// frames a second not presented for being the same as the one shown, the frame loop's
// passes a second (the two together) and those of them that gave up the schedule for
// beginning a whole frame late (frame_pacer.h), and
// what a frame asked of the renderer (draw calls, pixels filled, uploads, target switches:
// render_counts.h).
//
//   lumovex_menus_idle [seconds]            headless: SDL's dummy video driver
//   lumovex_menus_idle --display [seconds]  headless, then on an X server of its own (Xvfb,
//                                           1366 x 768, no window manager) with the renderer
//                                           the game picks and with each renderer SDL offers
//
// With LUMOVEX_DRAW_PROFILE=<path> in the environment, each run times the main menu's draws
// one by one and writes the table to <path>.<run> (render_counts.h); its CPU figures are
// then those of the timed frames.
//
// Each run is a process of its own (this program again), so that each starts the game
// afresh with its own environment; the X server is the tests' own (tests/support/xvfb).
// The screens are recognised by the log lines the program writes; the clicks go to the
// window pixels where the display shows the logical point. Run it from the build folder,
// beside the staged assets.

#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/frame_pacer.h"
#include "app/startup.h"
#include "platform/window_frame.h"
#include "bench_support.h"
#include "render_counts.h"
#include "xvfb/xvfb_server.h"

extern char** environ;

namespace {

std::string ReadLog(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WaitForLine(const std::string& log, const std::string& line, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (ReadLog(log).find(line) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Where the window shows the logical screen, from the log: the last layout line ("screen
// laid out in ...: WxH at X,Y, scale S") or, from a game that logs none, the last scale
// factors ("scalex=... scaley=...").
struct TPlacement {
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

TPlacement ReadPlacement(const std::string& log) {
    const std::string text = ReadLog(log);
    TPlacement place;
    const size_t laid = text.rfind("screen laid out in ");
    if (laid != std::string::npos) {
        int outW = 0, outH = 0, w = 0, h = 0, x = 0, y = 0;
        float scale = 1.0f;
        if (std::sscanf(text.c_str() + laid, "screen laid out in %dx%d: %dx%d at %d,%d, scale %f", &outW, &outH, &w,
                        &h, &x, &y, &scale) == 7) {
            place = TPlacement{static_cast<float>(x), static_cast<float>(y), scale, scale};
        }
        return place;
    }
    const size_t at = text.rfind("scalex=");
    if (at != std::string::npos) std::sscanf(text.c_str() + at, "scalex=%f scaley=%f", &place.scaleX, &place.scaleY);
    return place;
}

void PushClick(int x, int y, const TPlacement& place) {
    const int wx = static_cast<int>(place.x + (static_cast<float>(x) + 0.5f) * place.scaleX);
    const int wy = static_cast<int>(place.y + (static_cast<float>(y) + 0.5f) * place.scaleY);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = wx;
    motion.motion.y = wy;
    SDL_PushEvent(&motion);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (Uint32 type : {static_cast<Uint32>(SDL_MOUSEBUTTONDOWN), static_cast<Uint32>(SDL_MOUSEBUTTONUP)}) {
        SDL_Event button{};
        button.type = type;
        button.button.button = SDL_BUTTON_LEFT;
        button.button.clicks = 1;
        button.button.x = wx;
        button.button.y = wy;
        SDL_PushEvent(&button);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void PushKey(SDL_Keycode key) {
    for (Uint32 type : {static_cast<Uint32>(SDL_KEYDOWN), static_cast<Uint32>(SDL_KEYUP)}) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

struct TScreenFigures {
    bool reached = false;
    double cpu = 0.0;  // share of one core
    double fps = 0.0;
    double pixelsPerFrame = 0.0;
    double drawsPerFrame = 0.0;
    double uploadsPerFrame = 0.0;
    double switchesPerFrame = 0.0;
    double partialShare = 0.0;   // frames drawn only where they changed, of those drawn
    double drawnPerFrame = 0.0;  // output pixels drawn a drawn frame
    double lateShare = 0.0;      // presents later than 1.25 frames of 60 Hz
    double samePerSecond = 0.0;  // frames not presented, being the same as the one shown
    double passesPerSecond = 0.0;    // passes of the frame loop: presented, the same, or neither
    double restartsPerSecond = 0.0;  // passes that began a whole frame late, a new schedule
};

TScreenFigures Measure(double seconds) {
    const TRenderCounts counts0 = ReadRenderCounts();
    const uint64_t partial0 = GetPartialWindowFrames();
    const uint64_t same0 = GetSkippedWindowFrames();
    const uint64_t drawn0 = GetDrawnWindowPixels();
    const uint64_t passes0 = GetFramePacer().GetPassCount();
    const uint64_t restarts0 = GetFramePacer().GetRestartCount();
    const double cpu0 = benchsupport::CpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpu = benchsupport::CpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const TRenderCounts counts = ReadRenderCounts();
    TScreenFigures f;
    f.reached = true;
    f.cpu = wall > 0.0 ? cpu / wall : 0.0;
    const double frames = static_cast<double>(counts.presents - counts0.presents);
    f.fps = wall > 0.0 ? frames / wall : 0.0;
    f.samePerSecond = wall > 0.0 ? static_cast<double>(GetSkippedWindowFrames() - same0) / wall : 0.0;
    f.passesPerSecond = wall > 0.0 ? static_cast<double>(GetFramePacer().GetPassCount() - passes0) / wall : 0.0;
    f.restartsPerSecond =
        wall > 0.0 ? static_cast<double>(GetFramePacer().GetRestartCount() - restarts0) / wall : 0.0;
    if (frames > 0.0) {
        f.pixelsPerFrame = static_cast<double>(counts.pixels - counts0.pixels) / frames;
        f.drawsPerFrame = static_cast<double>(counts.draws - counts0.draws) / frames;
        f.uploadsPerFrame = static_cast<double>(counts.uploads - counts0.uploads) / frames;
        f.switchesPerFrame = static_cast<double>(counts.targetSwitches - counts0.targetSwitches) / frames;
        f.partialShare = static_cast<double>(GetPartialWindowFrames() - partial0) / frames;
        f.drawnPerFrame = static_cast<double>(GetDrawnWindowPixels() - drawn0) / frames;
        f.lateShare = static_cast<double>(counts.latePresents - counts0.latePresents) / frames;
    }
    return f;
}

// One run of the game: the main menu, then the map. Prints one "figures" line a screen.
int RunGame(const std::string& label, double seconds) {
    const std::string home = benchsupport::MakeSaveFolder("lumovex-menus");
    const std::string log = home + "/Quorvane/Lumovex1/log.txt";
    TScreenFigures menu;
    TScreenFigures map;
    std::thread watch([&] {
        // The splash images, then the main menu with its fade behind it.
        if (WaitForLine(log, "mainmenu end constructor", 60)) {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            // With LUMOVEX_DRAW_PROFILE set, the menu's draws are timed one by one instead
            // (render_counts.h), into that file with the run's label after it.
            const char* profile = std::getenv("LUMOVEX_DRAW_PROFILE");
            if (profile != nullptr) StartDrawProfile((std::string(profile) + "." + label).c_str());
            menu = Measure(seconds);
            if (profile != nullptr) {
                ReportDrawProfile();
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }

            // Play: with no player yet, the name entry, whose default name Enter takes.
            PushClick(683, 282, ReadPlacement(log));
            std::this_thread::sleep_for(std::chrono::seconds(2));
            PushKey(SDLK_RETURN);
            // The map's fade and its previews.
            std::this_thread::sleep_for(std::chrono::seconds(4));
            map = Measure(seconds);
        }
        // The quit a desktop session sends; SDL's own signal handler has been seen to miss
        // it now and then, so the quit event goes in as well.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        kill(getpid(), SIGINT);
    });
    const int code = WinMain(nullptr, nullptr, nullptr, 0);
    watch.join();
    std::filesystem::remove_all(home);
    const std::string renderer = PresentingRendererName();
    for (const auto& [screen, f] : {std::pair<const char*, const TScreenFigures&>{"menu", menu}, {"map", map}}) {
        std::printf("figures %s %s %d %s %.4f %.2f %.0f %.1f %.2f %.2f %.3f %.0f %.3f %.2f %.2f %.2f\n", label.c_str(),
                    screen,
                    f.reached ? 1 : 0, renderer.empty() ? "-" : renderer.c_str(), f.cpu, f.fps, f.pixelsPerFrame,
                    f.drawsPerFrame, f.uploadsPerFrame, f.switchesPerFrame, f.partialShare, f.drawnPerFrame,
                    f.lateShare, f.samePerSecond, f.passesPerSecond, f.restartsPerSecond);
    }
    std::fflush(stdout);
    return code;
}

struct TRun {
    std::string label;
    std::string screen;
    bool reached = false;
    std::string renderer;
    TScreenFigures f;
};

// This program once more as a child with the environment changes; its figures lines.
std::vector<TRun> RunChild(const std::string& label, double seconds, const std::vector<std::string>& env) {
    std::vector<std::string> strings;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& change : env) {
            if (entry.compare(0, change.find('=') + 1, change, 0, change.find('=') + 1) == 0) replaced = true;
        }
        if (!replaced) strings.push_back(entry);
    }
    for (const std::string& change : env) {
        if (change.back() != '=') strings.push_back(change);  // "NAME=" removes the name
    }
    std::vector<char*> envp;
    for (std::string& s : strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string seconds_text = std::to_string(seconds);
    std::string child_flag = "--child";
    std::string label_text = label;
    std::string exe_text = exe;
    char* argv[] = {exe_text.data(), child_flag.data(), label_text.data(), seconds_text.data(), nullptr};
    int pipes[2];
    if (pipe(pipes) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipes[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipes[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipes[1]);
    std::string out;
    char buffer[4096];
    ssize_t n = 0;
    // A child that outlives its measuring by far hangs: it is ended, its screens not reached.
    std::thread guard;
    bool done = false;
    std::mutex lock;
    std::condition_variable ended;
    if (spawned == 0) {
        guard = std::thread([&] {
            std::unique_lock<std::mutex> hold(lock);
            if (!ended.wait_for(hold, std::chrono::duration<double>(2.0 * seconds + 120.0), [&] { return done; })) {
                kill(pid, SIGKILL);
            }
        });
    }
    while ((n = read(pipes[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    close(pipes[0]);
    if (spawned == 0) {
        waitpid(pid, nullptr, 0);
        {
            std::lock_guard<std::mutex> hold(lock);
            done = true;
        }
        ended.notify_all();
        guard.join();
    }
    std::vector<TRun> runs;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string word;
        TRun run;
        int reached = 0;
        if (!(in >> word) || word != "figures") continue;
        in >> run.label >> run.screen >> reached >> run.renderer >> run.f.cpu >> run.f.fps >> run.f.pixelsPerFrame >>
            run.f.drawsPerFrame >> run.f.uploadsPerFrame >> run.f.switchesPerFrame >> run.f.partialShare >>
            run.f.drawnPerFrame >> run.f.lateShare >> run.f.samePerSecond >> run.f.passesPerSecond >>
            run.f.restartsPerSecond;
        run.reached = reached != 0;
        runs.push_back(run);
    }
    if (runs.empty()) runs.push_back(TRun{label, "menu", false, "-", {}});
    return runs;
}

void PrintTable(const std::vector<TRun>& runs) {
    std::printf("\n%-10s %-6s %-9s %9s %8s %10s %8s %9s %9s %8s %9s %6s %7s %8s %10s\n", "run", "screen", "renderer",
                "CPU %", "frames/s", "Mpx/frame", "draws", "uploads", "targets", "partial", "Mpx area", "late", "same/s",
                "passes/s", "restarts/s");
    for (const TRun& run : runs) {
        if (!run.reached) {
            std::printf("%-10s %-6s not reached\n", run.label.c_str(), run.screen.c_str());
            continue;
        }
        std::printf("%-10s %-6s %-9s %9.1f %8.1f %10.3f %8.1f %9.2f %9.2f %8.2f %9.3f %6.3f %7.1f %8.1f %10.2f\n",
                    run.label.c_str(),
                    run.screen.c_str(), run.renderer.c_str(), 100.0 * run.f.cpu, run.f.fps,
                    run.f.pixelsPerFrame / 1e6, run.f.drawsPerFrame, run.f.uploadsPerFrame, run.f.switchesPerFrame,
                    run.f.partialShare, run.f.drawnPerFrame / 1e6, run.f.lateShare, run.f.samePerSecond,
                    run.f.passesPerSecond, run.f.restartsPerSecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 && std::strcmp(argv[1], "--child") == 0) return RunGame(argv[2], std::atof(argv[3]));
    const bool display = argc > 1 && std::strcmp(argv[1], "--display") == 0;
    const int first = display ? 2 : 1;
    const double seconds = argc > first ? std::atof(argv[first]) : 10.0;

    const std::vector<std::string> headless = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                               "ALSOFT_DRIVERS=null", "SDL_RENDER_DRIVER="};
    std::vector<TRun> runs = RunChild("headless", seconds, headless);
    if (display) {
        xvfb::Server server(xvfb::Options{});
        if (!server.IsRunning()) {
            std::printf("no X server (%s): the headless figures alone\n", server.GetError().c_str());
        } else {
            const std::string shown = "DISPLAY=" + server.GetDisplayName();
            for (const char* renderer : {"", "opengl", "software"}) {
                const std::string label = *renderer != '\0' ? renderer : "default";
                const std::vector<std::string> env = {"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                                      "ALSOFT_DRIVERS=null", shown,
                                                      std::string("SDL_RENDER_DRIVER=") + renderer};
                for (TRun& run : RunChild(label, seconds, env)) runs.push_back(run);
            }
        }
    }
    PrintTable(runs);
    std::printf("goals (CPU of one core): default under X menu <= 50 %% at 60 frames/s, map <= 5 %%; opengl menu "
                "<= 150 %% at 60 frames/s, map <= 10 %%; headless menu <= 25 %%, map <= 5 %%\n");
    return 0;
}
