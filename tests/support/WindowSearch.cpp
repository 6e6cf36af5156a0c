#include "WindowSearch.h"

#include "WindowTitle.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <regex.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

constexpr int POLL_MS = 20;                 ///< between two looks for the window
constexpr long MAX_TITLE_BYTES = 4096;      ///< more than any title the tests look for
const char REGEX_SPECIALS[] = "\\^$.|?*+()[]{}";

/// A compiled pattern, freed with it.
class Pattern {
public:
    explicit Pattern(const std::string& text) {
        if (regcomp(&compiled, text.c_str(), REG_EXTENDED | REG_NOSUB) != 0)
            throw std::invalid_argument("bad title pattern: " + text);
    }
    ~Pattern() { regfree(&compiled); }
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;
    bool matches(const std::string& text) const { return regexec(&compiled, text.c_str(), 0, nullptr, 0) == 0; }

private:
    regex_t compiled{};
};

// The window manager marks each window it manages with WM_STATE.
bool managed(Display* display, Window window) {
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool has = XGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType, &type, &format,
                                        &items, &after, &data) == Success &&
                     type != None;
    if (data) XFree(data);
    return has;
}

// Children of `window`, topmost first; empty if it went away.
std::vector<Window> children(Display* display, Window window) {
    Window root = None, parent = None, *list = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, window, &root, &parent, &list, &count) && list)
        result.assign(std::make_reverse_iterator(list + count), std::make_reverse_iterator(list));
    if (list) XFree(list);
    return result;
}

// The program's window in or at `window`, a child of the root: itself when it
// has a title or is managed, else the first such window inside (a frame's
// client); None if there is none.
Window clientIn(Display* display, Window window) {
    if (managed(display, window) || !windowTitle(display, window).empty()) return window;
    for (Window child : children(display, window))
        if (Window client = clientIn(display, child)) return client;
    return None;
}

bool viewable(Display* display, Window window, bool& overrideRedirect) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    overrideRedirect = attributes.override_redirect;
    return attributes.map_state == IsViewable;
}

}  // namespace

std::string mainTitlePattern() {
    return exactPattern(WINDOW_TITLE);
}

std::string exactPattern(const std::string& text) {
    std::string pattern = "^";
    for (char c : text) {
        if (std::string(REGEX_SPECIALS).find(c) != std::string::npos) pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

std::string windowTitle(Display* display, Window window) {
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netWmName, 0, MAX_TITLE_BYTES / 4, False, utf8, &type, &format, &items,
                           &after, &data) == Success &&
        type == utf8 && format == 8 && data)
        title.assign(reinterpret_cast<char*>(data), items);
    if (data) XFree(data);
    if (!title.empty()) return title;
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// The root's children in stacking order, each replaced by the client inside.
std::vector<Window> clientWindows(Display* display) {
    std::vector<Window> found;
    for (Window top : children(display, DefaultRootWindow(display))) {
        bool overrideRedirect = false;
        if (!viewable(display, top, overrideRedirect) || overrideRedirect) continue;
        const Window client = clientIn(display, top);
        if (client != None && viewable(display, client, overrideRedirect)) found.push_back(client);
    }
    return found;
}

std::vector<Window> findWindows(Display* display, const std::string& pattern) {
    const Pattern title(pattern);
    std::vector<Window> found;
    for (Window window : clientWindows(display))
        if (title.matches(windowTitle(display, window))) found.push_back(window);
    return found;
}

// Look, then sleep a little; the alive check comes after a look, so a window
// shown just before its program ended is still found.
WindowWait waitForWindow(Display* display, const std::string& pattern, const std::vector<Window>& before,
                         const std::function<bool()>& alive, int timeoutMs, Window& window) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        for (Window candidate : findWindows(display, pattern))
            if (std::find(before.begin(), before.end(), candidate) == before.end()) {
                window = candidate;
                return WindowWait::FOUND;
            }
        if (!alive()) return WindowWait::ENDED;
        if (std::chrono::steady_clock::now() >= deadline) return WindowWait::TIMED_OUT;
        std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
    }
}
