// The swap interval through WGL_EXT_swap_control, where the driver offers it.
// Many drivers wait for the display only when the program asks ("off unless
// the application says" is a common default), so the program asks.
#include "ExtensionList.h"
#include "Platform.h"

#include <windows.h>

#include <GL/gl.h>

namespace {

const char EXT_SWAP_CONTROL[] = "WGL_EXT_swap_control";

using SwapIntervalExt = BOOL(WINAPI*)(int);
using GetSwapIntervalExt = int(WINAPI*)();
using ExtensionsStringArb = const char*(WINAPI*)(HDC);
using ExtensionsStringExt = const char*(WINAPI*)();

// The WGL function `name` of the current context's driver.
template <typename Function>
Function lookUp(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(wglGetProcAddress(name)));
}

// The extension is named in the WGL list (ARB's or EXT's way of asking) or,
// as the first drivers that had it did, in the GL list.
bool offered(const char* name) {
    if (auto arbList = lookUp<ExtensionsStringArb>("wglGetExtensionsStringARB"))
        if (extensionListed(arbList(wglGetCurrentDC()), name)) return true;
    if (auto extList = lookUp<ExtensionsStringExt>("wglGetExtensionsStringEXT"))
        if (extensionListed(extList(), name)) return true;
    return extensionListed(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
}

}  // namespace

// The interval belongs to the window of the current context (to the whole
// process in Mesa's driver for Windows).
const char* askSwapInterval(int refreshes) {
    if (!wglGetCurrentContext() || !offered(EXT_SWAP_CONTROL)) return nullptr;
    auto swapInterval = lookUp<SwapIntervalExt>("wglSwapIntervalEXT");
    return swapInterval && swapInterval(refreshes) ? EXT_SWAP_CONTROL : nullptr;
}

// Read back as the extension offers.
int readSwapInterval() {
    if (!wglGetCurrentContext() || !offered(EXT_SWAP_CONTROL)) return -1;
    auto getSwapInterval = lookUp<GetSwapIntervalExt>("wglGetSwapIntervalEXT");
    return getSwapInterval ? getSwapInterval() : -1;
}
