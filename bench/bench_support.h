#pragma once
// What the benchmarks share: a clock in milliseconds, the frame budget, the process's CPU
// time, a save folder of their own, the hidden base-size window on the software renderer, and the writers of the
// generated pictures and descriptions they measure.

#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/display.h"
#include "core/renderer.h"

namespace benchsupport {

using Clock = std::chrono::steady_clock;

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The CPU time the process has spent so far, every thread, user and system, in seconds.
inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A new folder under the temporary one, named after the prefix, made the save folder, so
// that no player's files are touched.
inline std::string MakeSaveFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    const std::string home = mkdtemp(pattern.data());
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    return home;
}

// The save folder for the real program run headless: SDL's dummy drivers and OpenAL's null
// device unless the caller's environment names others.
inline std::string MakeHeadlessHome(const std::string& prefix) {
    const std::string home = MakeSaveFolder(prefix);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    return home;
}

// A save folder that is also the current directory, with SDL's dummy video driver.
inline std::string EnterScratchFolder(const std::string& prefix) {
    const std::string root = MakeSaveFolder(prefix);
    std::filesystem::current_path(root);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    return root;
}

inline void RemoveScratchFolder(const std::string& root) {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

// SDL video, a hidden window of the base screen size and its software renderer, the display
// at its base sizes. Filtered: pictures drawn scaled are smoothed, as start-up sets.
inline SDL_Window* OpenBenchScreen(bool filtered) {
    if (filtered) SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "2");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1366, 768, SDL_WINDOW_HIDDEN);
    RecreateRenderer(window);
    gDisplay = TDisplaySizes{};
    return window;
}

inline void CloseBenchScreen(SDL_Window* window) {
    DestroyRenderer();
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
}

// An ABGR8888 PNG of w x h, each pixel from the function (x, y, w, h); its folders made.
inline void SavePng(const std::string& path, int w, int h, uint32_t (*abgr)(int, int, int, int)) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = abgr(x, y, w, h);
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// "x.y.w.h", as a picture description writes a rectangle.
inline std::string RectText(int x, int y, int w, int h) {
    return std::to_string(x) + "." + std::to_string(y) + "." + std::to_string(w) + "." + std::to_string(h);
}

// An opaque ABGR8888 key as "r.g.b.255".
inline std::string KeyText(uint32_t key) {
    return std::to_string(key & 0xFF) + "." + std::to_string((key >> 8) & 0xFF) + "." +
           std::to_string((key >> 16) & 0xFF) + ".255";
}

inline uint32_t RegionKey(int index) { return 0xFF000000u | static_cast<uint32_t>(0x101010 + index * 0x030507); }

// A grid of cells x rows regions of cellW x cellH pixels, numbered in row order, twelve
// colours in turn, with its stroke image.
inline std::string GridXml(const std::string& name, int cells, int rows, int cellW, int cellH) {
    std::string xml = "<picture name='" + name + "' strokename='" + name + "stroke'>";
    for (int i = 0; i < cells * rows; ++i) {
        const int x = (i % cells) * cellW;
        const int y = (i / cells) * cellH;
        const int colorIndex = i % 12;
        xml += "<rect rect='" + RectText(x, y, cellW, cellH) + "' numrect='" +
               RectText(x + cellW / 4, y + cellH / 4, cellW / 2, cellW / 2) + "' color='" +
               std::to_string(20 * colorIndex) + ".90.160.255' coloridx='" + std::to_string(colorIndex) +
               "' infocolor='" + KeyText(RegionKey(i)) + "'/>";
    }
    return xml + "</picture>";
}

}  // namespace benchsupport
