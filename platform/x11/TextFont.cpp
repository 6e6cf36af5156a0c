// Text widths on X: Xft measures a text with the advances it draws it with,
// so the toolkit's own font serves.
#include "Platform.h"

// The toolkit's font as it is.
std::unique_ptr<FXFont> newTextFont(FXApp& app, const FXString& description) {
    return std::make_unique<FXFont>(&app, description);
}

// The application's own normal font object, given the description.
void useNormalFont(FXApp& app, const FXString& description) { app.getNormalFont()->setFont(description); }
