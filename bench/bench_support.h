#pragma once
// What the benchmarks share: a clock in milliseconds, the frame budget, and the writers of
// the generated pictures and descriptions they measure.

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace benchsupport {

using Clock = std::chrono::steady_clock;

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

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
