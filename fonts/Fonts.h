// The normal font of the application, chosen by measuring the panel's texts:
// the control panel is 160 pixels wide and its group boxes have fixed heights
// whatever the font, so a font is only used where every text fits.
#ifndef PLIMO_FONTS_FONTS_H
#define PLIMO_FONTS_FONTS_H

#include "PanelFit.h"
#include "Platform.h"  // the faces tried on this system, FITTING_NORMAL_FONT the first

#include <fx.h>

#include <functional>

/// The outcome of the choice of the normal font.
struct FontChoice {
    FXString font;        ///< the description made the normal font
    FXString drawnFace;   ///< the face the font matcher drew it with
    FXString note;        ///< a message for the user (Polish, a line or two), empty unless their own font was
                          ///< changed or no face has the panel's letters or fits it
    PanelFit fit;         ///< the measurement in the chosen font
    bool drawable = true; ///< false when no font can be made at all: no text can be drawn
};

/// Measures a candidate font (created) as the main window would use it: the
/// program builds its main window in the font and measures that (measurePanel).
using PanelMeasure = std::function<PanelFit(FXApp&, FXFont&)>;

/// Chooses the normal font: the first candidate in which every text fits,
/// measured in pixels (so the toolkit's `screenres` is accounted for). The
/// user's own normal font first (SETTINGS, normalfont; the toolkit's init has
/// applied it), at the largest size of its face that fits; then the fitting
/// face; then faces of the same widths or narrower; last the toolkit
/// default's face at the largest size that fits. Needs the open display.
FontChoice chooseNormalFont(FXApp& app, const PanelMeasure& measure);

/// Chooses the normal font and makes it the application's; says once on
/// stderr when the user's own font had to change, when no face has the
/// panel's letters or fits it, and when the toolkit's `screenres` setting is
/// one no screen has (it is then left out). Where no font can be made at all
/// (`drawable` false) it changes nothing and says nothing: the caller ends
/// the start. Call after `init` and before the main window is built.
FontChoice useFittingNormalFont(FXApp& app, const PanelMeasure& measure);

#endif
