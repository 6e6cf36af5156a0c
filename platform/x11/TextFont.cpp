// The normal font on X: the faces tried for it, and text widths, for which
// the toolkit's own font serves (Xft measures a text with the advances it
// draws it with).
#include "Platform.h"

const char FITTING_NORMAL_FONT[] = "Liberation Sans,75";

// The toolkit's default normal font with Xft.
const char TOOLKIT_DEFAULT_FONT[] = "Sans,90";

// Faces of the widths of Liberation Sans or narrower, each with its Debian package.
const std::vector<FontCandidate>& normalFontCandidates() {
    static const std::vector<FontCandidate> candidates = {
        {FITTING_NORMAL_FONT, "the face the panel was laid out for, the widths of Arial (fonts-liberation2)"},
        {"Arimo,75", "the widths of Liberation Sans under another name (fonts-croscore)"},
        {"Nimbus Sans,75", "the widths of Helvetica, a little narrower than Arial (fonts-urw-base35)"},
        {"Nimbus Sans L,75", "the same face under its older name (gsfonts)"},
        {"FreeSans,75", "the widths of Helvetica (fonts-freefont-ttf)"},
        {"DejaVu Sans Condensed,75", "Debian's default face narrowed (fonts-dejavu-extra)"},
    };
    return candidates;
}

// The toolkit's font as it is.
std::unique_ptr<FXFont> newTextFont(FXApp& app, const FXString& description) {
    return std::make_unique<FXFont>(&app, description);
}

// The application's own normal font object, given the description.
void useNormalFont(FXApp& app, const FXString& description) { app.getNormalFont()->setFont(description); }
