// The normal font of the application, chosen by measuring the panel's texts:
// the control panel is 160 pixels wide and its group boxes have fixed heights
// whatever the font, so a font is only used where every text fits.
#ifndef PLIMO_APP_FONTS_H
#define PLIMO_APP_FONTS_H

#include <fx.h>

#include <functional>
#include <string>
#include <vector>

/// The face and size the panel was laid out for (a toolkit font description:
/// face, then size in tenths of a point). Liberation Sans has the widths of
/// Arial and carries every Polish letter; 7.5 points at the toolkit's 100 dpi
/// are 10.4 pixels, close to the 10.7 of an 8-point dialog font at 96 dpi.
extern const char FITTING_NORMAL_FONT[];

/// What the main window's texts need and have in one font, in pixels, with
/// every text that does not fit.
struct PanelFit {
    FXint tabRow = 0, tabRoom = 0;         ///< the tab row at its natural width; the room for it
    FXint hintWidth[2] = {0, 0};           ///< the editor map's two instructions ("Brzegi ...", "Źródła ...")
    FXint hintRoom = 0;                    ///< the width of their column
    FXint widestHelp = 0, helpRoom = 0;    ///< the longest status-line help; the status line's room
    std::vector<std::string> misfits;      ///< one line per text cut, covered or pushed out
    bool fits() const { return misfits.empty(); }
};

/// Lays out `window` (created or not, at its current size) with each tab page
/// open in turn and measures its texts: the tab row, every label, button,
/// check and radio button against the place it got, every widget inside its
/// parent, the group titles, and every status-line help against the status line.
class PlimoWindow;
PanelFit measurePanel(PlimoWindow& window);

/// Builds a main window in `font` (created), without showing it, and measures it.
PanelFit measureMainWindow(FXApp& app, FXFont& font);

/// The outcome of the choice of the normal font.
struct FontChoice {
    FXString font;        ///< the description made the normal font
    FXString drawnFace;   ///< the face the font matcher drew it with
    FXString note;        ///< a message for the user (Polish), empty unless their own font was changed
    PanelFit fit;         ///< the measurement in the chosen font
};

/// Measures a candidate font (created) as the main window would use it.
using PanelMeasure = std::function<PanelFit(FXApp&, FXFont&)>;

/// Chooses the normal font: the first candidate in which every text fits,
/// measured in pixels (so the toolkit's `screenres` is accounted for). The
/// user's own normal font first (SETTINGS, normalfont; the toolkit's init has
/// applied it), at the largest size of its face that fits; then the fitting
/// face; then faces of the same widths or narrower; last the toolkit
/// default's face at the largest size that fits. Needs the open display.
FontChoice chooseNormalFont(FXApp& app, const PanelMeasure& measure = measureMainWindow);

/// Chooses the normal font and makes it the application's; says once on
/// stderr when the user's own font had to change. Call after `init` and
/// before the main window is built.
FontChoice useFittingNormalFont(FXApp& app);

#endif
