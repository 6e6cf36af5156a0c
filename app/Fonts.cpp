#include "Fonts.h"

const char FITTING_NORMAL_FONT[] = "Liberation Sans,75";

namespace {

// The registry entry where the toolkit keeps a user's own normal font.
const char SETTINGS_SECTION[] = "SETTINGS";
const char NORMAL_FONT_KEY[] = "normalfont";

// Whether the face of a font description is installed. Asked by name, because
// the font matcher would quietly substitute any other face for a missing one.
bool faceInstalled(const FXString& font) {
    FXFontDesc* found = nullptr;
    FXuint count = 0;
    const bool installed = FXFont::listFonts(found, count, font.before(',')) != FALSE;
    FXFREE(&found);
    return installed;
}

}  // namespace

// The user's choice first, then the fitting face if it is there, else the toolkit's default.
bool useFittingNormalFont(FXApp& app, const FXString& font) {
#ifdef WIN32
    // Windows sizes the toolkit's default to the system's dialog font, the one
    // the panel was laid out for; the fitting face measured wider there (under Wine).
    (void)app;
    (void)font;
    return false;
#endif
    const FXchar* userFont = app.reg().readStringEntry(SETTINGS_SECTION, NORMAL_FONT_KEY, nullptr);
    if (userFont && *userFont) return false;
    if (!faceInstalled(font)) return false;
    app.getNormalFont()->setFont(font);
    return true;
}
