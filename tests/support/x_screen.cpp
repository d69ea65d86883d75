#include "support/x_screen.h"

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
    for (int y = 0; y < image.height; ++y) {
        for (int px = 0; px < image.width; ++px) {
            image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(px)] =
                static_cast<uint32_t>(XGetPixel(shot, px, y)) & 0xFFFFFFu;
        }
    }
    XDestroyImage(shot);
    XCloseDisplay(x);
    return true;
}

void KeepGlDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name != nullptr && (std::strstr(name, "_dri.so") != nullptr || std::strstr(name, "libGLX_mesa") != nullptr)) {
                // Already loaded: this only marks it never to be unloaded.
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

}  // namespace testsupport
