/*
 * Looks at a running X display from outside SDL and keeps graphics drivers in memory for the
 * tests. Both readers open a connection of their own from the display name and close it before
 * returning, so they report what the server holds rather than what SDL believes. XWindowOf turns
 * an SDL window into the id that ReadXGeometry takes. KeepGlDriversLoaded stands apart and works
 * on the process's loaded libraries.
 */
#include "support/x_screen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace testsupport {

bool ReadXScreen(const std::string& display, TScreenImage& image) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return false;
    const Window root = DefaultRootWindow(x);
    XWindowAttributes attributes{};
    XGetWindowAttributes(x, root, &attributes);
    XImage* shot = XGetImage(x, root, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (shot == nullptr) {
        XCloseDisplay(x);
        return false;
    }
    image.width = attributes.width;
    image.height = attributes.height;
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    // Only when a stored pixel is four bytes in the order blue, green, red, unused can a whole row
    // be copied; other layouts go through XGetPixel.
    const bool direct = shot->bits_per_pixel == 32 && shot->red_mask == 0xFF0000 && shot->green_mask == 0xFF00 &&
                        shot->blue_mask == 0xFF && shot->byte_order == LSBFirst;
    for (int y = 0; y < image.height; ++y) {
        uint32_t* row = image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width);
        if (direct) {
            // The usual 24-bit screen: the row as it is, less the unused byte.
            std::memcpy(row, shot->data + static_cast<size_t>(y) * static_cast<size_t>(shot->bytes_per_line),
                        static_cast<size_t>(image.width) * 4);
            for (int px = 0; px < image.width; ++px) row[px] &= 0xFFFFFFu;
            continue;
        }
        for (int px = 0; px < image.width; ++px) row[px] = static_cast<uint32_t>(XGetPixel(shot, px, y)) & 0xFFFFFFu;
    }
    XDestroyImage(shot);
    XCloseDisplay(x);
    return true;
}

namespace {
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }
}  // namespace

bool ReadXGeometry(const std::string& display, unsigned long window, TXGeometry& geometry) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return false;
    // A window that has gone raises an error, which must not end the test program.
    auto* previous = XSetErrorHandler(IgnoreXErrors);
    XWindowAttributes attributes{};
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a manager's frame, so
    // the window's own 0, 0 is translated to the root instead. A failed first call skips the
    // second and leaves x and y as the caller had them.
    bool read = XGetWindowAttributes(x, window, &attributes) != 0 &&
                XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &geometry.x, &geometry.y, &child) != 0;
    geometry.width = attributes.width;
    geometry.height = attributes.height;
    // Waits until the server has handled every request, so that a late error still meets the
    // ignoring handler and not the restored one.
    XSync(x, False);
    XSetErrorHandler(previous);
    XCloseDisplay(x);
    return read;
}

unsigned long XWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version to know which layout of the struct the caller has, so it must be set
    // before the call.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 0;
    return static_cast<unsigned long>(info.info.x11.window);
}

void KeepGlDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name != nullptr && (std::strstr(name, "_dri.so") != nullptr || std::strstr(name, "libGLX_mesa") != nullptr)) {
                // Already loaded: this only marks it never to be unloaded.
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // Zero goes on to the next library; any other value would end the walk.
            return 0;
        },
        nullptr);
}

}  // namespace testsupport
