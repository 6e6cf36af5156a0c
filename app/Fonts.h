// The normal font of the application: one the fixed 160-pixel control panel
// was laid out for, unless the user chose their own.
#ifndef PLIMO_APP_FONTS_H
#define PLIMO_APP_FONTS_H

#include <fx.h>

/// The panel's texts fit its fixed 160 pixels in this face and size (a toolkit
/// font description: face, then size in tenths of a point). Liberation Sans
/// has the widths of Arial and carries every Polish letter. 7.5 points at the
/// toolkit's 100 dpi are 10.4 pixels, close to the 10.7 of an 8-point dialog
/// font at 96 dpi, the size the panel was drawn for; at 8 points here the
/// editor map's instructions lose their ends and "Wektory XYZ" drops below the
/// page. The toolkit's default here, a wide 9-point sans, also overflows the
/// tab row and the status-line help.
extern const char FITTING_NORMAL_FONT[];

/// Makes `font` (a toolkit font description) the application's normal font,
/// unless the user set a normal font in the toolkit's registry (SETTINGS,
/// normalfont; it has already been applied) or the face is not installed, in
/// which case the toolkit's default stays; on Windows the toolkit's default
/// always stays. Call after `init` (the registry is read and the display
/// open) and before `create`. Returns true when it changed the font.
bool useFittingNormalFont(FXApp& app, const FXString& font = FITTING_NORMAL_FONT);

#endif
