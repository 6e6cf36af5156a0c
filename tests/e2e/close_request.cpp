// close_request WINDOW: asks an X window to close, as a window manager's close
// box does, by sending it the WM_DELETE_WINDOW client message. Under a bare
// Xvfb there is no window manager, and `xdotool windowclose` destroys the
// window instead of asking (window_destroyed.sh tests that case).
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int EXIT_USAGE = 2;
constexpr int CLIENT_MESSAGE_FORMAT = 32;  ///< the data are longs

// Parses a window id in decimal or 0x-hexadecimal, as xdotool prints it.
bool parseWindow(const char* text, Window& window) {
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || value == 0) return false;
    window = static_cast<Window>(value);
    return true;
}

}  // namespace

// Send WM_PROTOCOLS / WM_DELETE_WINDOW to the window named on the command line.
int main(int argc, char* argv[]) {
    Window window = 0;
    if (argc != 2 || !parseWindow(argv[1], window)) {
        std::fprintf(stderr, "usage: close_request WINDOW_ID\n");
        return EXIT_USAGE;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "close_request: cannot open the X display\n");
        return EXIT_FAILURE;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = CLIENT_MESSAGE_FORMAT;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);  // delivered, or an error reported, before we go
    XCloseDisplay(display);
    if (sent == 0) {
        std::fprintf(stderr, "close_request: could not send to window %s\n", argv[1]);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
