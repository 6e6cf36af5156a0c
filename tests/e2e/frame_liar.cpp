// frame_liar LEFT RIGHT TOP BOTTOM: plays a window manager only as far as
// frames go, and lies about them. It names itself on the root as a manager
// following the Extended Window Manager Hints does, offers to tell frame
// extents, and answers every request for them with the four numbers given;
// it manages nothing, so windows stay where their programs put them. Prints
// "ready" once a program can see it; runs until killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int EXIT_USAGE = 2;
constexpr int EXTENTS = 4;         ///< left, right, top, bottom
constexpr int PROPERTY_BITS = 32;  ///< windows, atoms and cardinals are 32-bit items

// Parses a number of pixels, 0 or more.
bool parsePixels(const char* text, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= 0;
}

// A window gone before its answer is no reason to stop.
int ignoreError(Display*, XErrorEvent*) { return 0; }

void setProperty(Display* display, Window window, const char* name, Atom type, const void* data, int items) {
    XChangeProperty(display, window, XInternAtom(display, name, False), type, PROPERTY_BITS, PropModeReplace,
                    static_cast<const unsigned char*>(data), items);
}

}  // namespace

// Announce the manager, then answer each _NET_REQUEST_FRAME_EXTENTS with the lie.
int main(int argc, char* argv[]) {
    long extents[EXTENTS];
    bool valid = argc == EXTENTS + 1;
    for (int k = 0; valid && k < EXTENTS; ++k) valid = parsePixels(argv[k + 1], extents[k]);
    if (!valid) {
        std::fprintf(stderr, "usage: frame_liar LEFT RIGHT TOP BOTTOM\n");
        return EXIT_USAGE;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "frame_liar: cannot open the X display\n");
        return EXIT_FAILURE;
    }
    XSetErrorHandler(ignoreError);
    const Window root = DefaultRootWindow(display);
    // The check window names itself, and the root names it: a manager runs.
    const Window check = XCreateSimpleWindow(display, root, -1, -1, 1, 1, 0, 0, 0);
    setProperty(display, check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &check, 1);
    setProperty(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &check, 1);
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom supported[] = {request, XInternAtom(display, "_NET_FRAME_EXTENTS", False)};
    setProperty(display, root, "_NET_SUPPORTED", XA_ATOM, supported, 2);
    // Requests come as client messages to the root; seeing them needs no redirect.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == request) {
            setProperty(display, event.xclient.window, "_NET_FRAME_EXTENTS", XA_CARDINAL, extents, EXTENTS);
            XFlush(display);
        }
    }
}
