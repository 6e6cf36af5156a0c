// Preloaded into the program to stand for OpenGL set-ups the test machine does
// not have, chosen with PLIMO_GLX_SHIM:
//   single-buffer   every GLX visual reports that it is single-buffered
//   refuse-second   the first context is made, every later one is refused, as
//                   when the driver fails after the program's own check
#include <GL/glx.h>
#include <dlfcn.h>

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

}  // namespace

// Report every visual as single-buffered in the single-buffer mode.
extern "C" int glXGetConfig(Display* display, XVisualInfo* visual, int attribute, int* value) {
    static const auto next = real<int (*)(Display*, XVisualInfo*, int, int*)>("glXGetConfig");
    const int result = next(display, visual, attribute, value);
    if (result == 0 && attribute == GLX_DOUBLEBUFFER && mode("single-buffer")) *value = 0;
    return result;
}

// Refuse all but the first context in the refuse-second mode.
extern "C" GLXContext glXCreateContext(Display* display, XVisualInfo* visual, GLXContext share, Bool direct) {
    static const auto next = real<GLXContext (*)(Display*, XVisualInfo*, GLXContext, Bool)>("glXCreateContext");
    if (mode("refuse-second") && ++contextsMade > 1) return nullptr;
    return next(display, visual, share, direct);
}
