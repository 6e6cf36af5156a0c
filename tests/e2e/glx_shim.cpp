// Preloaded into the program to stand for OpenGL set-ups the test machine does
// not have, or to hold its start-up at one point, chosen with PLIMO_GLX_SHIM:
//   single-buffer   every GLX visual reports that it is single-buffered
//   refuse-second   the first context is made, every later one is refused, as
//                   when the driver fails after the program's own check
//   stall-check     the start-up stops in its OpenGL check (the first context)
//   stall-font      ... in the choice of the normal font (the first font made)
//   stall-window    ... while the windows are created (the second context)
// A stalled program creates the file PLIMO_SHIM_STALLED names and waits there
// for good; signal handlers still run.
#include <GL/glx.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The mode named in the environment equals NAME.
bool mode(const char* name) {
    const char* chosen = std::getenv("PLIMO_GLX_SHIM");
    return chosen && std::strcmp(chosen, name) == 0;
}

// The real function of the GL library behind this one.
template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int contextsMade = 0;

// Says that the start-up has got here, then waits for a signal, for good.
void stall() {
    if (const char* file = std::getenv("PLIMO_SHIM_STALLED"))
        if (FILE* mark = std::fopen(file, "w")) std::fclose(mark);
    for (;;) pause();
}

}  // namespace

// Report every visual as single-buffered in the single-buffer mode.
extern "C" int glXGetConfig(Display* display, XVisualInfo* visual, int attribute, int* value) {
    static const auto next = real<int (*)(Display*, XVisualInfo*, int, int*)>("glXGetConfig");
    const int result = next(display, visual, attribute, value);
    if (result == 0 && attribute == GLX_DOUBLEBUFFER && mode("single-buffer")) *value = 0;
    return result;
}

// Refuse all but the first context in the refuse-second mode; stall at the
// first or the second in the stall modes.
extern "C" GLXContext glXCreateContext(Display* display, XVisualInfo* visual, GLXContext share, Bool direct) {
    static const auto next = real<GLXContext (*)(Display*, XVisualInfo*, GLXContext, Bool)>("glXCreateContext");
    ++contextsMade;
    if (mode("refuse-second") && contextsMade > 1) return nullptr;
    if ((mode("stall-check") && contextsMade == 1) || (mode("stall-window") && contextsMade == 2)) stall();
    return next(display, visual, share, direct);
}

// Xft opens a font for each one the toolkit creates; the choice of the normal
// font creates the program's first. Declared here with the types Xft uses
// behind its pointers, so the shim needs no Xft headers.
extern "C" void* XftFontOpenPattern(Display* display, void* pattern) {
    static const auto next = real<void* (*)(Display*, void*)>("XftFontOpenPattern");
    if (mode("stall-font")) stall();
    return next(display, pattern);
}
