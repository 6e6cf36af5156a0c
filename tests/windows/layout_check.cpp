// The Windows build's layout at the system's dpi, tried under Wine: the
// program's choice of normal font, then the main window built in it, shown,
// and every text measured as the user sees it. Prints the dpi, the font
// chosen and the widths that decide; exit code 0 when every text fits, 1 when
// one is cut (each listed).
#include "Fonts.h"
#include "PlimoWindow.h"

#include <windows.h>

#include <cstdio>

namespace {

/// The event loop runs this long for the window to be laid out and shown.
constexpr FXuint SETTLE_MS = 2000;

// The dots per inch Windows reports for the screen.
int screenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace

// Choose, build, show, measure; report.
int main(int argc, char* argv[]) {
    FXApp app("Plimo", "Plimo Fox");
    app.init(argc, argv);
    const FontChoice choice = useFittingNormalFont(app);
    auto* window = new PlimoWindow(&app);
    app.create();
    window->handle(window->pauseButton, FXSEL(SEL_COMMAND, PlimoWindow::ID_PAUSE), nullptr);
    app.addTimeout(&app, FXApp::ID_QUIT, SETTLE_MS);
    app.run();
    const PanelFit fit = measurePanel(*window);
    FXFont* font = app.getNormalFont();
    std::printf("dpi %d: font %s (drawn as %s, %d px lines); tab row %d of %d px; hints %d and %d of %d px; "
                "widest help %d of %d px\n",
                screenDpi(), choice.font.text(), font->getActualName().text(), font->getFontHeight(), fit.tabRow,
                fit.tabRoom, fit.hintWidth[0], fit.hintWidth[1], fit.hintRoom, fit.widestHelp, fit.helpRoom);
    for (const std::string& misfit : fit.misfits) std::printf("cut: %s\n", misfit.c_str());
    std::fflush(stdout);
    return fit.fits() ? 0 : 1;
}
