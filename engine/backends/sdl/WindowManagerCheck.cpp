/*
 * Tells whether an X11 window manager is alive in two steps: read the window it names in a
 * property of the root window, then probe that the window still exists. A window SDL cannot
 * describe, or one not on X11, counts as managed.
 */
#include "engine/backends/sdl/WindowManagerCheck.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace engine {

namespace {

// The window a running manager names in the root's _NET_SUPPORTING_WM_CHECK, or None.
Window announcedManagerWindow(Display* display) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return None;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    Window manager = None;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &remaining, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1) {
        // Xlib hands format 32 items over as longs, even where long has 64 bits, so the cast is to
        // Window and not to a 32-bit integer.
        manager = *reinterpret_cast<Window*>(data);
    }
    if (data) {
        XFree(data);
    }
    return manager;
}

int ignoreError(Display*, XErrorEvent*) { return 0; }

// A manager that quit leaves its property behind, naming a window that is gone.
bool windowExists(Display* display, Window window) {
    // The error handler is process-wide and Xlib's default one exits the program. This sync
    // delivers earlier requests' errors to the previous handler before the swap.
    XSync(display, False);
    auto previous = XSetErrorHandler(ignoreError);
    XWindowAttributes attributes;
    bool exists = XGetWindowAttributes(display, window, &attributes) != 0;
    XSync(display, False);
    XSetErrorHandler(previous);
    return exists;
}

} // namespace

bool windowManagerRuns(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    Display* display = info.info.x11.display;
    Window manager = announcedManagerWindow(display);
    return manager != None && windowExists(display, manager);
}

} // namespace engine
