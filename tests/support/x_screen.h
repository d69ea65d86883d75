#pragma once
// What tests on a real X server (xvfb/xvfb_server.h) need beside the server: the screen as
// the player sees it, read from the server, and Mesa's drivers kept loaded.

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace testsupport {

// The root window's pixels, 0xRRGGBB a pixel, row after row.
struct TScreenImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

// Reads the whole screen of the display (":N") as the X server holds it; false when it
// cannot be opened or read.
bool ReadXScreen(const std::string& display, TScreenImage& image);

// Where a window is on the screen and how large, as the X server has it (a window manager
// may keep it from what SDL asked for); false when the display or the window cannot be read.
struct TXGeometry {
    int x = 0;  // the window's inside, in root-window pixels
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TXGeometry&) const = default;
};
bool ReadXGeometry(const std::string& display, unsigned long window, TXGeometry& geometry);
// The X window of an SDL window; 0 when it has none (another video driver).
unsigned long XWindowOf(SDL_Window* window);

// Mesa's OpenGL driver leaks a little each time it is unloaded, and once unloaded its
// allocations cannot be told from our own: a test that made an OpenGL renderer keeps every
// loaded driver in memory to the end of the process (call before SDL_Quit).
void KeepGlDriversLoaded();

}  // namespace testsupport
