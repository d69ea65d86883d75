// The idle game: the real program, headless (SDL's dummy video driver, OpenAL's null
// device), left alone with its first screen. A timer thread reads the process's CPU time
// (every thread: the frame loop and the "audio" thread) over ten seconds of the running
// loop, after start-up has settled, then ends the program the way a desktop session would
// (SIGINT, which SDL turns into a quit). A game that waits for its frames spends a small
// share of the wall time on the CPU.
//
// Run it from the build folder, beside the staged assets: lumovex_idle [seconds].

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/startup.h"
#include "bench_support.h"

int main(int argc, char** argv) {
    const double measured = argc > 1 ? std::atof(argv[1]) : 10.0;
    // A save folder of its own, so that no player's files are touched.
    const std::string home = benchsupport::MakeHeadlessHome("lumovex-idle");

    double cpu = 0.0;
    double wall = 0.0;
    std::thread watch([&] {
        std::this_thread::sleep_for(std::chrono::seconds(3));  // start-up
        const double cpu0 = benchsupport::CpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(measured));
        cpu = benchsupport::CpuSeconds() - cpu0;
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        kill(getpid(), SIGINT);
    });
    const int code = WinMain(nullptr, nullptr, nullptr, 0);
    watch.join();
    std::filesystem::remove_all(home);

    const double share = wall > 0.0 ? cpu / wall : 0.0;
    std::printf("idle loop: %.2f s wall, %.3f s CPU, %.1f %% of a core (goal: below 10 %%), exit code %d\n", wall,
                cpu, 100.0 * share, code);
    return code;
}
