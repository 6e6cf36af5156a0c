// Whether a window's texts fit the places its fixed layout gives them: the
// measurement the choice of the normal font rests on, and the one the layout
// test makes of the shown window.
#ifndef PLIMO_FONTS_PANELFIT_H
#define PLIMO_FONTS_PANELFIT_H

#include <fx.h>

#include <string>
#include <vector>

/// What a window's texts need and have in its font, in pixels, with every
/// text that does not fit.
struct PanelFit {
    FXint tabRow = 0, tabRoom = 0;       ///< the tab row at its natural width; the room for it
    FXint widestHelp = 0, helpRoom = 0;  ///< the longest status-line help; the status line's room
    int helpTexts = 0;                   ///< status-line help texts measured
    std::vector<std::string> misfits;    ///< one line per text cut, covered or pushed out, or page that scrolls
    std::vector<FXwchar> letters;        ///< every character the texts show (not spaces), each once, in order
    bool fits() const { return misfits.empty(); }
};

/// Lays out `window` (created or not, at its current size) with each page of
/// its tab book open in turn and measures its texts: the tab row, every label,
/// button, check and radio button against the place it got, every widget
/// inside its parent, the group titles, no page that would scroll, and every
/// status-line help against the status line. The page open before is open
/// again afterwards.
PanelFit measurePanel(FXWindow& window);

#endif
