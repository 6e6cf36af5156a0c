// The main window as the choice of the normal font measures it.
#ifndef PLIMO_APP_TRIALWINDOW_H
#define PLIMO_APP_TRIALWINDOW_H

#include "PanelFit.h"

#include <fx.h>

/// Builds a main window in `font` (created), at its normal size and never
/// shown, measures its texts (measurePanel) and takes it down again with what
/// it added at the top level (its tooltip). The measure the program's font
/// choice uses (useFittingNormalFont).
PanelFit measureMainWindow(FXApp& app, FXFont& font);

#endif
