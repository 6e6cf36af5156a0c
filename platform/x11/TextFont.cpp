// The normal font on X: the faces tried for it, and text widths, for which
// the toolkit's own font serves (Xft measures a text with the advances it
// draws it with).
#include "Platform.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

const char FITTING_NORMAL_FONT[] = "Liberation Sans,75";

const char FITTING_FONT_REMEDY[] = "Zainstaluj pakiet fonts-liberation2.";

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

// Fontconfig's faces sorted by nearness to the default sans-serif face, kept
// where their character set holds every letter; a family once.
std::vector<std::string> facesWithLetters(const std::vector<FXwchar>& letters, size_t most) {
    std::vector<std::string> faces;
    FcCharSet* wanted = FcCharSetCreate();
    for (FXwchar letter : letters) FcCharSetAddChar(wanted, letter);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    for (int k = 0; sorted && k < sorted->nfont && faces.size() < most; ++k) {
        FcCharSet* has = nullptr;
        FcChar8* family = nullptr;
        if (FcPatternGetCharSet(sorted->fonts[k], FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetIsSubset(wanted, has))
            continue;
        if (FcPatternGetString(sorted->fonts[k], FC_FAMILY, 0, &family) != FcResultMatch) continue;
        const std::string name = reinterpret_cast<const char*>(family);
        if (std::find(faces.begin(), faces.end(), name) == faces.end()) faces.push_back(name);
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(wanted);
    return faces;
}
