// What the X11 session around the window can do, asked of the X server directly: SDL does
// not tell whether a window manager is there to act on its requests.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/platform.h"

namespace {

// The first window id stored in the window's property, or None.
Window WindowProperty(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window found = None;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
        found = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) XFree(data);
    return found;
}

bool RootSupports(Display* display, Window root, Atom wanted) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    // Window managers list a few hundred atoms at most.
    if (XGetWindowProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), 0, 4096, False, XA_ATOM,
                           &type, &format, &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32 && data != nullptr) {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = static_cast<Atom>(atoms[i]) == wanted;
    }
    if (data != nullptr) XFree(data);
    return found;
}

// A window manager that follows the extended hints is running: the root window names its
// check window, which names itself (a stale property of a manager that has gone names a
// window that no longer does), and the manager lists the full-screen state.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

bool ManagerMakesFullscreen(Display* display) {
    const Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window manager = WindowProperty(display, root, check);
    if (manager == None) return false;
    // The check window may be gone: asking about it then raises an error to ignore.
    XSync(display, False);
    auto* previous = XSetErrorHandler(IgnoreXErrors);
    const Window confirmed = WindowProperty(display, manager, check);
    XSync(display, False);
    XSetErrorHandler(previous);
    return confirmed == manager && RootSupports(display, root, XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
}

}  // namespace

bool PlatformCanMakeFullscreen(SDL_Window* window) {
    if (window == nullptr) return true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return true;
    if (info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) return true;
    return ManagerMakesFullscreen(info.info.x11.display);
}
