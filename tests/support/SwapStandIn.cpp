// Plays a display driver that honours the swap interval a program asks for,
// as a graphics card's does; Mesa's software driver on the test X server
// (Xvfb) offers no swap control and swaps at once. Preloaded into the program
// (LD_PRELOAD; tests/e2e/lib.sh adds the path in PLIMO_SWAP_STANDIN), it
//   - adds GLX_EXT_swap_control, GLX_MESA_swap_control and GLX_SGI_swap_control
//     to the extensions the display offers (PLIMO_STANDIN_OFFER, read at each
//     look, may name fewer, space-separated, to play other drivers);
//   - takes their requests (glXSwapIntervalEXT, glXSwapIntervalMESA,
//     glXSwapIntervalSGI, also when looked up through glXGetProcAddress or
//     glXGetProcAddressARB) and keeps the interval of each drawable (with
//     PLIMO_STANDIN_ONE_INTERVAL set, one for the whole process, as Mesa's
//     driver for Windows keeps it: the last request holds everywhere);
//   - answers the read-backs (glXQueryDrawable with GLX_SWAP_INTERVAL_EXT or
//     GLX_MAX_SWAP_INTERVAL_EXT, glXGetSwapIntervalMESA) with what was asked;
//   - holds glXSwapBuffers of a drawable whose interval n is 1 or more until
//     the n-th next tick of a clock of PLIMO_STANDIN_HZ ticks a second
//     (default 60) on CLOCK_MONOTONIC, then swaps; with 0, or none asked, it
//     swaps at once as the real driver does.
// The requests never reach the real driver, which would crash on them. It
// writes nothing unless PLIMO_STANDIN_LOG names a file: then one line per
// request, the drawable in hex and the interval ("0x400007 1"). Tests find it
// loaded, and its rate, through plimoSwapStandInHz.
#include <GL/glx.h>
#include <dlfcn.h>
#include <time.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

// From GLX_EXT_swap_control, for headers older than it.
#ifndef GLX_SWAP_INTERVAL_EXT
#define GLX_SWAP_INTERVAL_EXT 0x20F1
#define GLX_MAX_SWAP_INTERVAL_EXT 0x20F2
#endif

namespace {

constexpr double DEFAULT_HZ = 60.0;      ///< the refresh rate of most classroom displays
constexpr int MAX_SWAP_INTERVAL = 8;     ///< refreshes; a request for more gets this many
constexpr double NANOSECONDS = 1e9;      ///< per second
const char* const OFFERED[] = {"GLX_EXT_swap_control", "GLX_MESA_swap_control", "GLX_SGI_swap_control"};

std::mutex guard;                        ///< Mesa's own threads never call GLX, but be safe
std::map<GLXDrawable, int> intervals;    ///< refreshes per swap, by drawable; absent: 0
/// The real list with ours added, by the real answer and the names offered.
std::map<std::pair<const char*, std::string>, std::string> extensionLists;

// The real function of the GL library behind this one.
template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Ticks per second, from PLIMO_STANDIN_HZ where that is a positive number.
double rate() {
    static const double hz = [] {
        const char* text = std::getenv("PLIMO_STANDIN_HZ");
        char* end = nullptr;
        const double value = text ? std::strtod(text, &end) : 0.0;
        return text && end != text && *end == '\0' && value > 0.0 && std::isfinite(value) ? value : DEFAULT_HZ;
    }();
    return hz;
}

// One line per request in the file PLIMO_STANDIN_LOG names, if it names one.
void logRequest(GLXDrawable drawable, int interval) {
    static FILE* log = [] {
        const char* name = std::getenv("PLIMO_STANDIN_LOG");
        return name && *name ? std::fopen(name, "a") : nullptr;
    }();
    if (!log) return;
    std::fprintf(log, "0x%lx %d\n", static_cast<unsigned long>(drawable), interval);
    std::fflush(log);
}

// Where the interval of `drawable` is kept: its own, or the process's one.
GLXDrawable slotOf(GLXDrawable drawable) {
    constexpr GLXDrawable WHOLE_PROCESS = 0;  ///< no drawable has this id
    return std::getenv("PLIMO_STANDIN_ONE_INTERVAL") ? WHOLE_PROCESS : drawable;
}

// Keeps `interval` (clamped to 0 ... MAX_SWAP_INTERVAL) for `drawable`.
void keep(GLXDrawable drawable, int interval) {
    if (interval < 0) interval = 0;
    if (interval > MAX_SWAP_INTERVAL) interval = MAX_SWAP_INTERVAL;
    {
        std::lock_guard<std::mutex> lock(guard);
        intervals[slotOf(drawable)] = interval;
    }
    logRequest(drawable, interval);
}

// The interval kept for `drawable`, 0 where none was asked.
int intervalOf(GLXDrawable drawable) {
    std::lock_guard<std::mutex> lock(guard);
    const auto found = intervals.find(slotOf(drawable));
    return found == intervals.end() ? 0 : found->second;
}

// Sleeps until the `ticks`-th tick of the clock after now.
void waitForTicks(int ticks) {
    const double period = NANOSECONDS / rate();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double nowNs = static_cast<double>(now.tv_sec) * NANOSECONDS + static_cast<double>(now.tv_nsec);
    const double dueNs = (std::floor(nowNs / period) + ticks) * period;
    timespec due{};
    due.tv_sec = static_cast<time_t>(dueNs / NANOSECONDS);
    due.tv_nsec = static_cast<long>(dueNs - static_cast<double>(due.tv_sec) * NANOSECONDS);
    if (due.tv_nsec >= static_cast<long>(NANOSECONDS)) {  // rounding at a second's edge
        ++due.tv_sec;
        due.tv_nsec -= static_cast<long>(NANOSECONDS);
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
    }
}

}  // namespace

extern "C" {

// The GLX_EXT_swap_control request: the drawable is named.
void glXSwapIntervalEXT(Display*, GLXDrawable drawable, int interval) { keep(drawable, interval); }

// The GLX_MESA_swap_control request, for the current drawable: 0 on success.
int glXSwapIntervalMESA(unsigned int interval) {
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!drawable) return GLX_BAD_CONTEXT;
    keep(drawable, static_cast<int>(interval > MAX_SWAP_INTERVAL ? MAX_SWAP_INTERVAL : interval));
    return 0;
}

// GLX_MESA_swap_control's read-back, of the current drawable.
int glXGetSwapIntervalMESA() { return intervalOf(glXGetCurrentDrawable()); }

// The GLX_SGI_swap_control request, for the current drawable; it cannot take 0.
int glXSwapIntervalSGI(int interval) {
    if (interval <= 0) return GLX_BAD_VALUE;
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!drawable) return GLX_BAD_CONTEXT;
    keep(drawable, interval);
    return 0;
}

// GLX_EXT_swap_control's read-backs; every other attribute as the driver says.
void glXQueryDrawable(Display* display, GLXDrawable drawable, int attribute, unsigned int* value) {
    static const auto next = real<void (*)(Display*, GLXDrawable, int, unsigned int*)>("glXQueryDrawable");
    if (attribute == GLX_SWAP_INTERVAL_EXT) {
        *value = static_cast<unsigned int>(intervalOf(drawable));
    } else if (attribute == GLX_MAX_SWAP_INTERVAL_EXT) {
        *value = MAX_SWAP_INTERVAL;
    } else if (next) {
        next(display, drawable, attribute, value);
    }
}

// The display's extensions with the swap controls offered among them.
const char* glXQueryExtensionsString(Display* display, int screen) {
    static const auto next = real<const char* (*)(Display*, int)>("glXQueryExtensionsString");
    const char* list = next ? next(display, screen) : nullptr;
    const char* chosen = std::getenv("PLIMO_STANDIN_OFFER");
    const std::string offer = chosen ? " " + std::string(chosen) + " " : "";
    std::lock_guard<std::mutex> lock(guard);
    auto found = extensionLists.find({list, offer});
    if (found == extensionLists.end()) {
        std::string extended = list ? list : "";
        for (const char* name : OFFERED) {
            const std::string word = std::string(" ") + name + " ";
            if (chosen && offer.find(word) == std::string::npos) continue;
            if ((" " + extended + " ").find(word) != std::string::npos) continue;
            if (!extended.empty() && extended.back() != ' ') extended += ' ';
            extended += name;
        }
        found = extensionLists.emplace(std::make_pair(list, offer), extended).first;
    }
    return found->second.c_str();
}

// The swap, held to the drawable's interval.
void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    static const auto next = real<void (*)(Display*, GLXDrawable)>("glXSwapBuffers");
    const int interval = intervalOf(drawable);
    if (interval >= 1) waitForTicks(interval);
    next(display, drawable);
}

}  // extern "C"

namespace {

// This library's function for `name`, where it stands in for one.
__GLXextFuncPtr standIn(const GLubyte* name) {
    const char* text = reinterpret_cast<const char*>(name);
    struct Entry {
        const char* name;
        __GLXextFuncPtr function;
    };
    static const Entry entries[] = {
        {"glXSwapIntervalEXT", reinterpret_cast<__GLXextFuncPtr>(&glXSwapIntervalEXT)},
        {"glXSwapIntervalMESA", reinterpret_cast<__GLXextFuncPtr>(&glXSwapIntervalMESA)},
        {"glXGetSwapIntervalMESA", reinterpret_cast<__GLXextFuncPtr>(&glXGetSwapIntervalMESA)},
        {"glXSwapIntervalSGI", reinterpret_cast<__GLXextFuncPtr>(&glXSwapIntervalSGI)},
        {"glXQueryDrawable", reinterpret_cast<__GLXextFuncPtr>(&glXQueryDrawable)},
        {"glXQueryExtensionsString", reinterpret_cast<__GLXextFuncPtr>(&glXQueryExtensionsString)},
        {"glXSwapBuffers", reinterpret_cast<__GLXextFuncPtr>(&glXSwapBuffers)},
    };
    if (!text) return nullptr;
    for (const Entry& entry : entries)
        if (std::strcmp(entry.name, text) == 0) return entry.function;
    return nullptr;
}

}  // namespace

extern "C" {

/// Ticks per second of the clock the swaps are held to.
double plimoSwapStandInHz() { return rate(); }

// Looked-up functions: ours where we stand in, the driver's otherwise.
__GLXextFuncPtr glXGetProcAddressARB(const GLubyte* name) {
    static const auto next = real<__GLXextFuncPtr (*)(const GLubyte*)>("glXGetProcAddressARB");
    if (__GLXextFuncPtr mine = standIn(name)) return mine;
    return next ? next(name) : nullptr;
}

// The same under GLX 1.4's name.
__GLXextFuncPtr glXGetProcAddress(const GLubyte* name) {
    static const auto next = real<__GLXextFuncPtr (*)(const GLubyte*)>("glXGetProcAddress");
    if (__GLXextFuncPtr mine = standIn(name)) return mine;
    return next ? next(name) : nullptr;
}

}  // extern "C"
