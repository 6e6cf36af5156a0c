// The work area and frame size from Windows.
#include "Platform.h"

#include <windows.h>

// The primary monitor's area without the task bar and docked bars.
WorkArea workArea(FXApp& app) {
    RECT area;
    if (!SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0))
        return {0, 0, app.getRootWindow()->getWidth(), app.getRootWindow()->getHeight()};
    return {static_cast<FXint>(area.left), static_cast<FXint>(area.top), static_cast<FXint>(area.right - area.left),
            static_cast<FXint>(area.bottom - area.top)};
}

// The title bar and borders that the window's style adds around its client area.
FrameExtents frameExtents(FXTopWindow& window, FXuint) {
    if (!window.id()) return {0, 0, 0, 0};
    const auto handle = static_cast<HWND>(window.id());
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtr(handle, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtr(handle, GWL_EXSTYLE)));
    return {static_cast<FXint>(-frame.left), static_cast<FXint>(frame.right), static_cast<FXint>(-frame.top),
            static_cast<FXint>(frame.bottom)};
}
