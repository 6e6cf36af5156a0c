// The swap interval through WGL_EXT_swap_control, where the driver offers it.
// Many drivers wait for the display only when the program asks ("off unless
// the application says" is a common default), so the program asks.
#include "Platform.h"

#include <windows.h>

#include <GL/gl.h>

#include <cstring>

namespace {

const char EXT_SWAP_CONTROL[] = "WGL_EXT_swap_control";

using SwapIntervalExt = BOOL(WINAPI*)(int);
using GetSwapIntervalExt = int(WINAPI*)();
using ExtensionsStringArb = const char*(WINAPI*)(HDC);
using ExtensionsStringExt = const char*(WINAPI*)();

// True when the space-separated `list` holds `name` as a whole word.
bool listed(const char* list, const char* name) {
    if (!list) return false;
    const size_t length = std::strlen(name);
    for (const char* at = list; (at = std::strstr(at, name)) != nullptr; at += length) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

// The WGL function `name` of the current context's driver.
template <typename Function>
Function lookUp(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(wglGetProcAddress(name)));
}

// The extension is named in the WGL list (ARB's or EXT's way of asking) or,
// as the first drivers that had it did, in the GL list.
bool offered(const char* name) {
    if (auto arbList = lookUp<ExtensionsStringArb>("wglGetExtensionsStringARB"))
        if (listed(arbList(wglGetCurrentDC()), name)) return true;
    if (auto extList = lookUp<ExtensionsStringExt>("wglGetExtensionsStringEXT"))
        if (listed(extList(), name)) return true;
    return listed(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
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
