// The choice of the normal font: the user's own, then the faces this system
// offers (platform/), then the toolkit default's face, each measured.
#include "Fonts.h"

#include "Platform.h"

#include <cstdio>

namespace {

/// Names the font matcher resolves to an installed face, though no face is
/// called so.
const char* const GENERIC_FACES[] = {"Sans", "Sans-Serif", "Serif", "Monospace"};

/// Sizes are tried downwards in half points; the measurement decides how far.
constexpr FXuint SIZE_STEP = 5;
constexpr FXuint SMALLEST_SIZE = SIZE_STEP;

/// Every Polish letter: Ą Ć Ę Ł Ń Ó Ś Ź Ż in both cases.
const FXwchar POLISH_LETTERS[] = {0x104, 0x105, 0x106, 0x107, 0x118, 0x119, 0x141, 0x142, 0x143,
                                  0x144, 0x0D3, 0x0F3, 0x15A, 0x15B, 0x179, 0x17A, 0x17B, 0x17C};

// The registry entry where the toolkit keeps a user's own normal font.
const char SETTINGS_SECTION[] = "SETTINGS";
const char NORMAL_FONT_KEY[] = "normalfont";

// Whether the face of a font description is installed (or a name the matcher
// resolves to one). Asked by name, because the matcher would quietly
// substitute any other face for a missing one.
bool faceInstalled(const FXString& face) {
    for (const char* generic : GENERIC_FACES)
        if (comparecase(face, generic) == 0) return true;
    FXFontDesc* found = nullptr;
    FXuint count = 0;
    const bool installed = FXFont::listFonts(found, count, face) != FALSE;
    FXFREE(&found);
    return installed;
}

// The face the matcher drew a created font with.
FXString drawnFace(const FXFont& font) { return font.getActualName().before('[').trimEnd(); }

// A size in tenths of a point as Polish writes it: "7,5", "12".
FXString points(FXuint tenths) {
    return tenths % 10 ? FXStringFormat("%u,%u", tenths / 10, tenths % 10) : FXStringFormat("%u", tenths / 10);
}

FXString withSize(const FXString& font, FXuint size) {
    FXFont parsed(FXApp::instance(), font);
    FXFontDesc desc;
    parsed.getFontDesc(desc);
    desc.size = size;
    parsed.setFontDesc(desc);
    return parsed.getFont();
}

/// One font tried: drawn with every Polish letter and measured.
struct Trial {
    bool usable = false;   ///< created, and has every Polish letter
    FXString face;         ///< the face drawn
    PanelFit fit;
    bool fits() const { return usable && fit.fits(); }
};

Trial tryFont(FXApp& app, const FXString& description, const PanelMeasure& measure) {
    Trial trial;
    const std::unique_ptr<FXFont> font = newTextFont(app, description);  // measured as the normal font will be
    try {
        font->create();
    } catch (const FXFontException&) {
        return trial;
    }
    trial.face = drawnFace(*font);
    trial.usable = true;
    for (FXwchar letter : POLISH_LETTERS) trial.usable = trial.usable && font->hasChar(letter);
    if (trial.usable) trial.fit = measure(app, *font);
    return trial;
}

FontChoice chosen(const FXString& font, const Trial& trial) {
    FontChoice choice;
    choice.font = font;
    choice.drawnFace = trial.face;
    choice.fit = trial.fit;
    return choice;
}

// The largest size of `font`'s face, from its own size down, in which every
// text fits; false when none does.
bool largestFitting(FXApp& app, const FXString& font, const PanelMeasure& measure, FontChoice& choice) {
    const FXuint size = FXFont(&app, font).getSize();
    for (FXuint s = size; s > 0; s = s > SMALLEST_SIZE ? FXMAX(s - SIZE_STEP, SMALLEST_SIZE) : 0) {
        const FXString sized = withSize(font, s);
        const Trial trial = tryFont(app, sized, measure);
        if (!trial.usable) return false;  // no other size has the letters either
        if (trial.fit.fits()) {
            choice = chosen(sized, trial);
            return true;
        }
    }
    return false;
}

// The candidates after the user's own: the listed faces at their sizes, then
// the toolkit default's face at the largest size that fits (or its smallest).
FontChoice chooseFromCandidates(FXApp& app, const FXString& toolkitDefault, const PanelMeasure& measure) {
    for (const FontCandidate& candidate : normalFontCandidates()) {
        if (!faceInstalled(FXString(candidate.font).before(','))) continue;
        const Trial trial = tryFont(app, candidate.font, measure);
        if (trial.fits()) return chosen(candidate.font, trial);
    }
    FontChoice choice;
    if (largestFitting(app, toolkitDefault, measure, choice)) return choice;
    // Nothing fits even the smallest size (a huge screenres): the smallest it is.
    const FXString smallest = withSize(toolkitDefault, SMALLEST_SIZE);
    return chosen(smallest, tryFont(app, smallest, measure));
}

// "Liberation Sans 7,5 pkt", as the note names a font: by the face drawn,
// since a face asked for by name may be drawn as another (Wine's Tahoma).
FXString named(const FontChoice& choice) {
    FXFont font(FXApp::instance(), choice.font);
    const FXString face = choice.drawnFace.empty() ? font.getName() : choice.drawnFace;
    return "„" + face + "” " + points(font.getSize()) + " pkt";
}

}  // namespace

// The user's font, shrunk if need be; then the listed faces; then the default's face.
FontChoice chooseNormalFont(FXApp& app, const PanelMeasure& measure) {
    const FXchar* user = app.reg().readStringEntry(SETTINGS_SECTION, NORMAL_FONT_KEY, nullptr);
    const FXString toolkitDefault = user && *user ? FXString(TOOLKIT_DEFAULT_FONT) : app.getNormalFont()->getFont();
    if (!user || !*user) return chooseFromCandidates(app, toolkitDefault, measure);

    const FXFont own(&app, user);
    const FXString userName = "„" + own.getName() + "” " + points(own.getSize()) + " pkt";
    FontChoice choice;
    FXString why;
    if (!faceInstalled(own.getName())) {
        why = "czcionki " + userName + " nie ma w systemie";
    } else if (largestFitting(app, user, measure, choice)) {
        if (choice.font != withSize(user, own.getSize()))
            choice.note = "plimo: czcionka " + userName + " nie mieści się w panelu programu; użyto jej w rozmiarze " +
                          points(FXFont(&app, choice.font).getSize()) + " pkt.";
        return choice;
    } else {
        why = "czcionka " + userName + " nie ma polskich liter albo nie mieści się w panelu programu w żadnym rozmiarze";
    }
    choice = chooseFromCandidates(app, toolkitDefault, measure);
    choice.note = "plimo: " + why + "; użyto czcionki " + named(choice) + ".";
    return choice;
}

// Chosen before the widgets take the normal font and before it is created.
FontChoice useFittingNormalFont(FXApp& app, const PanelMeasure& measure) {
    const FontChoice choice = chooseNormalFont(app, measure);
    useNormalFont(app, choice.font);
    if (!choice.note.empty()) std::fprintf(stderr, "%s\n", choice.note.text());
    return choice;
}
