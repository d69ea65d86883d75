// The idle main menu and the idle map: the real program, headless (SDL's dummy video
// driver, OpenAL's null device), walked to each screen by SDL events the way a player
// would go (the splash images, Play, the name entry's OK) and then left alone. A timer
// thread reads the process's CPU time (every thread) over ten seconds on each screen; the
// goal is below a tenth of one core. The screens are recognised by the log lines the
// program writes; the clicks go to the window pixels that the display's scale gives.
//
// Run it from the build folder, beside the staged assets: lumovex_menus_idle [seconds].

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/startup.h"
#include "core/display.h"
#include "bench_support.h"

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

// The last scale factors the display settled on, from the log.
void ReadScale(const std::string& log, float& sx, float& sy) {
    const std::string text = ReadLog(log);
    const size_t at = text.rfind("scalex=");
    if (at != std::string::npos) std::sscanf(text.c_str() + at, "scalex=%f scaley=%f", &sx, &sy);
}

// The click goes where the display shows the logical point: scaled and past the bars.
void PushClick(int x, int y, float, float) {
    int32_t wx = 0;
    int32_t wy = 0;
    LogicalToWindow(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, wx, wy);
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

// The CPU share of a core over that many seconds of wall time.
double Measure(double seconds) {
    const double cpu0 = benchsupport::CpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpu = benchsupport::CpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    return wall > 0.0 ? cpu / wall : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    const double measured = argc > 1 ? std::atof(argv[1]) : 10.0;
    // A save folder of its own, so that no player's files are touched.
    const std::string home = benchsupport::MakeHeadlessHome("lumovex-menus");
    const std::string log = home + "/Quorvane/Lumovex1/log.txt";

    double menu = -1.0;
    double map = -1.0;
    std::thread watch([&] {
        // The splash images, then the main menu with its fade behind it.
        if (WaitForLine(log, "mainmenu end constructor", 60)) {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            menu = Measure(measured);
            float sx = 1.0f;
            float sy = 1.0f;
            ReadScale(log, sx, sy);
            // Play: with no player yet, the name entry, whose default name Enter takes.
            PushClick(683, 282, sx, sy);
            std::this_thread::sleep_for(std::chrono::seconds(2));
            PushKey(SDLK_RETURN);
            // The map's fade and its previews.
            std::this_thread::sleep_for(std::chrono::seconds(4));
            map = Measure(measured);
        }
        kill(getpid(), SIGINT);
    });
    const int code = WinMain(nullptr, nullptr, nullptr, 0);
    watch.join();
    std::filesystem::remove_all(home);

    auto report = [](const char* screen, double share) {
        if (share < 0.0) {
            std::printf("%s: not reached\n", screen);
        } else {
            std::printf("%s idle: %.1f %% of a core (goal: below 10 %%)\n", screen, 100.0 * share);
        }
    };
    report("main menu", menu);
    report("map", map);
    std::printf("exit code %d\n", code);
    return code;
}
