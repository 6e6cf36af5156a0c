// The Windows side of the start-up: the toolkit's display is the desktop,
// which is always there and never lost; OpenGL is checked with a pixel format,
// a context and the check picture on a hidden window; and a GUI program has no
// console, so failures and --help go to message boxes.
#include "CheckPicture.h"
#include "Platform.h"

#include <windows.h>

#include <GL/gl.h>

#include <cstdio>

const WindowSystem THIS_WINDOW_SYSTEM = WindowSystem::WINDOWS;
const char FAILURE_TITLE[] = "Plimo: nie można uruchomić programu";

namespace {

const char DETAIL_HEADING[] = "\n\nSzczegóły techniczne:\n";
const wchar_t CHECK_WINDOW_CLASS[] = L"PlimoOpenGLCheck";
/// Bits of depth buffer the canvases ask for, and of colour the check asks for.
constexpr BYTE CHECK_DEPTH_BITS = 16;
constexpr BYTE CHECK_COLOUR_BITS = 24;

// UTF-8 to the UTF-16 that the wide Windows functions take.
std::wstring wide(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (length <= 0) return L"";
    std::wstring converted(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &converted[0], length);
    converted.resize(static_cast<size_t>(length - 1));
    return converted;
}

// A modal box the user closes with Enter; it comes to the front, as nothing
// else of the program is on screen.
void messageBox(const std::string& title, const std::string& text, UINT icon) {
    MessageBoxW(nullptr, wide(text).c_str(), wide(title).c_str(), MB_OK | icon | MB_SETFOREGROUND | MB_TOPMOST);
}

// The Windows error of the last call, as "NAME failed (error N)".
std::string failed(const char* name) {
    return std::string(name) + " failed (error " + std::to_string(GetLastError()) + ")";
}

/// The check's hidden window and its device context, taken down in reverse.
struct CheckWindow {
    HWND window = nullptr;
    HDC dc = nullptr;
    ~CheckWindow() {
        if (dc) ReleaseDC(window, dc);
        if (window) DestroyWindow(window);
    }
};

// Pixel format, context, current, picture: the steps the toolkit's canvases take, plus the picture.
StartCheck checkOnWindow(HDC dc) {
    const int colourBits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    const std::string depthDetail = "screen colour bits " + std::to_string(colourBits);
    PIXELFORMATDESCRIPTOR wanted{};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = CHECK_COLOUR_BITS;
    wanted.cDepthBits = CHECK_DEPTH_BITS;
    wanted.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(dc, &wanted);
    PIXELFORMATDESCRIPTOR got{};
    if (!format || !DescribePixelFormat(dc, format, sizeof got, &got))
        return {colourBits < MIN_COLOUR_BITS ? StartProblem::SCREEN_TOO_SHALLOW : StartProblem::NO_GL_VISUAL,
                failed("ChoosePixelFormat") + "; " + depthDetail};
    const int formatColourBits = got.cRedBits + got.cGreenBits + got.cBlueBits;
    if (!(got.dwFlags & PFD_SUPPORT_OPENGL) || !(got.dwFlags & PFD_DOUBLEBUFFER) || got.iPixelType != PFD_TYPE_RGBA ||
        formatColourBits < MIN_COLOUR_BITS)
        return {colourBits < MIN_COLOUR_BITS ? StartProblem::SCREEN_TOO_SHALLOW : StartProblem::NO_GL_VISUAL,
                "pixel format " + std::to_string(format) + " is not double-buffered RGBA OpenGL with " +
                    std::to_string(MIN_COLOUR_BITS) + " or more colour bits; " + depthDetail};
    if (!SetPixelFormat(dc, format, &got))
        return {StartProblem::NO_GL_VISUAL, failed("SetPixelFormat") + "; " + depthDetail};
    HGLRC context = wglCreateContext(dc);
    if (!context) return {StartProblem::GL_CONTEXT, failed("wglCreateContext")};
    StartCheck result{StartProblem::NONE, ""};
    if (!wglMakeCurrent(dc, context) || !glGetString(GL_VERSION)) {
        result = {StartProblem::GL_CANNOT_DRAW, failed("wglMakeCurrent")};
    } else {
        const std::string picture = drawCheckPicture();
        if (!picture.empty()) {
            const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            const std::string named = renderer && *renderer ? renderer : "unnamed";
            result = {StartProblem::GL_CANNOT_DRAW, picture + " (renderer " + named + ")"};
        }
        wglMakeCurrent(nullptr, nullptr);
    }
    wglDeleteContext(context);
    return result;
}

}  // namespace

// The desktop has no name.
std::string defaultDisplayName() { return ""; }

// There is only the one desktop.
bool displayMustBeNamed() { return false; }

// The toolkit only notes the desktop here; it cannot fail, but say so if it does.
StartCheck openDisplay(FXApp& application, const std::string&) {
    if (!application.openDisplay()) return {StartProblem::DISPLAY_UNREACHABLE, "FXApp::openDisplay failed"};
    return {StartProblem::NONE, ""};
}

// A window of its own class (a pixel format is set once per window), never shown.
StartCheck checkOpenGL(FXApp&) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = CHECK_WINDOW_CLASS;
    RegisterClassW(&windowClass);  // fails harmlessly when already registered
    CheckWindow check;
    check.window = CreateWindowExW(0, CHECK_WINDOW_CLASS, L"", WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                                   CHECK_PICTURE_SIZE, CHECK_PICTURE_SIZE, nullptr, nullptr, instance, nullptr);
    if (!check.window) return {StartProblem::WINDOW_REFUSED, failed("CreateWindowEx")};
    check.dc = GetDC(check.window);
    if (!check.dc) return {StartProblem::WINDOW_REFUSED, failed("GetDC")};
    return checkOnWindow(check.dc);
}

// The desktop does not go away under a running program.
void watchDisplayLoss(FXApp&, const std::string&, int) {}

// Nothing to capture: the libraries tell Windows' failures through return values.
DiagnosticCapture::DiagnosticCapture() {}
DiagnosticCapture::~DiagnosticCapture() {}
std::string DiagnosticCapture::finish() { return ""; }
int DiagnosticCapture::savedStandardError() const { return -1; }

// The box, and the same on standard error for whoever started the program
// with it redirected. Windows' own box needs no display of the toolkit's.
void showStartFailure(FXApp*, const std::string& message, const std::string& detail) {
    std::fprintf(stderr, "%s\n%s", message.c_str(), detail.c_str());
    if (!detail.empty() && detail.back() != '\n') std::fputc('\n', stderr);
    std::fflush(stderr);
    messageBox(FAILURE_TITLE, detail.empty() ? message : message + DETAIL_HEADING + detail, MB_ICONERROR);
}

// The box, and standard output for a redirected start, as on X.
void showInformation(const std::string& title, const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    messageBox(title, text, MB_ICONINFORMATION);
}
