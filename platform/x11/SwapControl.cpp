// The swap interval through whichever of GLX's three swap-control extensions
// the driver offers. Their functions are looked up at run time: a driver
// that lacks one still hands out a stub for it, which crashes when called, so
// each is called only where the extension string names it.
#include "ExtensionList.h"
#include "Platform.h"

#include <GL/glx.h>

namespace {

// From GLX_EXT_swap_control, for headers older than it.
#ifndef GLX_SWAP_INTERVAL_EXT
#define GLX_SWAP_INTERVAL_EXT 0x20F1
#endif

const char EXT_SWAP_CONTROL[] = "GLX_EXT_swap_control";
const char MESA_SWAP_CONTROL[] = "GLX_MESA_swap_control";
const char SGI_SWAP_CONTROL[] = "GLX_SGI_swap_control";

using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
using SwapIntervalMesa = int (*)(unsigned int);
using GetSwapIntervalMesa = int (*)();
using SwapIntervalSgi = int (*)(int);

// The GLX function `name`, as the driver hands it out.
template <typename Function>
Function lookUp(const char* name) {
    return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// The extensions of the current context's screen; null without a current context.
const char* currentExtensions(Display*& display, GLXDrawable& drawable) {
    display = glXGetCurrentDisplay();
    GLXContext context = glXGetCurrentContext();
    drawable = glXGetCurrentDrawable();
    if (!display || !context || !drawable) return nullptr;
    int screen = DefaultScreen(display);
    glXQueryContext(display, context, GLX_SCREEN, &screen);
    return glXQueryExtensionsString(display, screen);
}

}  // namespace

// EXT names the drawable; MESA and SGI act on the current one, and SGI
// cannot take 0 (its interval is at least 1).
const char* askSwapInterval(int refreshes) {
    Display* display = nullptr;
    GLXDrawable drawable = 0;
    const char* extensions = currentExtensions(display, drawable);
    if (!extensions) return nullptr;
    if (extensionListed(extensions, EXT_SWAP_CONTROL)) {
        if (auto swapInterval = lookUp<SwapIntervalExt>("glXSwapIntervalEXT")) {
            swapInterval(display, drawable, refreshes);
            return EXT_SWAP_CONTROL;
        }
    }
    if (extensionListed(extensions, MESA_SWAP_CONTROL)) {
        auto swapInterval = lookUp<SwapIntervalMesa>("glXSwapIntervalMESA");
        if (swapInterval && swapInterval(static_cast<unsigned int>(refreshes)) == 0) return MESA_SWAP_CONTROL;
    }
    if (refreshes >= 1 && extensionListed(extensions, SGI_SWAP_CONTROL)) {
        auto swapInterval = lookUp<SwapIntervalSgi>("glXSwapIntervalSGI");
        if (swapInterval && swapInterval(refreshes) == 0) return SGI_SWAP_CONTROL;
    }
    return nullptr;
}

// EXT reads back through glXQueryDrawable, MESA its own way.
int readSwapInterval() {
    Display* display = nullptr;
    GLXDrawable drawable = 0;
    const char* extensions = currentExtensions(display, drawable);
    if (!extensions) return -1;
    if (extensionListed(extensions, EXT_SWAP_CONTROL)) {
        unsigned int interval = 0;
        glXQueryDrawable(display, drawable, GLX_SWAP_INTERVAL_EXT, &interval);
        return static_cast<int>(interval);
    }
    if (extensionListed(extensions, MESA_SWAP_CONTROL)) {
        if (auto getSwapInterval = lookUp<GetSwapIntervalMesa>("glXGetSwapIntervalMESA")) return getSwapInterval();
    }
    return -1;
}
