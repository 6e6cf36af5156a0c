// The choice of the normal font: the user's own, then the faces this system
// offers (platform/), then the toolkit default's face, each measured.
#include "Fonts.h"

#include "Platform.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

/// Names the font matcher resolves to an installed face, though no face is
/// called so.
const char* const GENERIC_FACES[] = {"Sans", "Sans-Serif", "Serif", "Monospace"};

/// Sizes of a face are tried in half points, in tenths of a point.
constexpr FXuint SIZE_STEP = 5;
/// The sizes the panel can use, in tenths of a point: from half a point up to
/// 72 points, the largest size desktops offer for text. A size outside them
/// (zero, negative, absurd) counts as no size given.
constexpr long SMALLEST_SIZE = SIZE_STEP;
constexpr long LARGEST_SIZE = 720;
/// The longest face name a note quotes, in characters; a longer one (a
/// settings line gone wrong) is cut short.
constexpr FXint LONGEST_NAME_SHOWN = 40;

/// Faces with every letter that fontconfig is asked for, at most, beyond
/// the listed ones: each costs up to ten measurements.
constexpr size_t MOST_FACES_SEARCHED = 4;

/// Every Polish letter: Ą Ć Ę Ł Ń Ó Ś Ź Ż in both cases.
const FXwchar POLISH_LETTERS[] = {0x104, 0x105, 0x106, 0x107, 0x118, 0x119, 0x141, 0x142, 0x143,
                                  0x144, 0x0D3, 0x0F3, 0x15A, 0x15B, 0x179, 0x17A, 0x17B, 0x17C};

// The registry entry where the toolkit keeps a user's own normal font.
const char SETTINGS_SECTION[] = "SETTINGS";
const char NORMAL_FONT_KEY[] = "normalfont";
/// The toolkit's resolution for fonts, in dots per inch, and its setting.
const char SCREENRES_KEY[] = "screenres";
constexpr FXuint TOOLKIT_SCREENRES = 100;
/// The resolutions a screen can have, with room: two thirds of the coarsest
/// monitors' 72 dpi, and over half as much again as the densest laptops' 300.
constexpr FXuint SMALLEST_SCREENRES = 48;
constexpr FXuint LARGEST_SCREENRES = 480;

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

// A size in tenths of a point as Polish writes it: "7,5", "12", "-0,5".
FXString points(long tenths) {
    const long whole = tenths / 10, tenth = tenths % 10;
    const char* sign = tenths < 0 && whole == 0 ? "-" : "";
    return tenth ? FXStringFormat("%s%ld,%ld", sign, whole, tenth < 0 ? -tenth : tenth)
                 : FXStringFormat("%ld", whole);
}

// The size a font description gives, in tenths of a point, read as written:
// the toolkit reads "-5" as a huge unsigned number. 0 where none is given.
long givenSize(const FXString& font) {
    if (font.find(',') < 0) return 0;
    return std::strtol(font.section(',', 1).text(), nullptr, 10);
}

bool usableSize(long tenths) { return tenths >= SMALLEST_SIZE && tenths <= LARGEST_SIZE; }

// A face name as a note quotes it, cut short where it runs on.
FXString shownName(const FXString& face) {
    if (face.count() <= LONGEST_NAME_SHOWN) return face;
    return face.left(face.offset(LONGEST_NAME_SHOWN)) + "…";
}

// `font` with its size replaced, its other fields as written. (Through the
// toolkit's FXFontDesc a long face name would lose its end, and the size is
// 16 bits there.)
FXString withSize(const FXString& font, long size) {
    const FXint comma = font.find(',');
    if (comma < 0) return font;
    const FXint next = font.find(',', comma + 1);
    return font.left(comma + 1) + FXStringVal(static_cast<FXint>(size)) +
           (next < 0 ? FXString() : font.right(font.length() - next));
}

/// One font tried: created, drawn with every letter the panel shows, measured.
struct Trial {
    bool created = false;  ///< the font matcher gave a face at all
    bool usable = false;   ///< created, and has every letter the panel shows
    FXString face;         ///< the face drawn
    PanelFit fit;
    bool fits() const { return usable && fit.fits(); }
};

/// The letters the panel's texts showed in the last measurement that named
/// them; until then, every Polish letter.
std::vector<FXwchar> lettersShown(std::begin(POLISH_LETTERS), std::end(POLISH_LETTERS));

// Whether FONT (created) has every one of LETTERS; Xft asks fontconfig for
// the face's character set.
bool hasEvery(const FXFont& font, const std::vector<FXwchar>& letters) {
    for (FXwchar letter : letters)
        if (!font.hasChar(letter)) return false;
    return true;
}

// Measured only with the Polish letters there: a face without them is passed
// over whatever its widths; then every letter the measurement saw.
Trial tryFont(FXApp& app, const FXString& description, const PanelMeasure& measure) {
    Trial trial;
    const std::unique_ptr<FXFont> font = newTextFont(app, description);  // measured as the normal font will be
    try {
        font->create();
    } catch (const FXFontException&) {
        return trial;
    }
    trial.created = true;
    trial.face = drawnFace(*font);
    trial.usable = hasEvery(*font, std::vector<FXwchar>(std::begin(POLISH_LETTERS), std::end(POLISH_LETTERS)));
    if (!trial.usable) return trial;
    trial.fit = measure(app, *font);
    if (!trial.fit.letters.empty()) lettersShown = trial.fit.letters;
    trial.usable = hasEvery(*font, trial.fit.letters);
    return trial;
}

FontChoice chosen(const FXString& font, const Trial& trial) {
    FontChoice choice;
    choice.font = font;
    choice.drawnFace = trial.face;
    choice.fit = trial.fit;
    return choice;
}

// The largest size of `font`'s face, from `size` down in half points, in
// which every text fits; false when none does. The wider a face is drawn, the
// wider its texts, so the search halves the sizes left at each measurement:
// at most ten measurements whatever the size.
bool largestFitting(FXApp& app, const FXString& font, long size, const PanelMeasure& measure, FontChoice& choice) {
    const long largest = FXMIN(FXMAX(size, SMALLEST_SIZE), LARGEST_SIZE);
    // Sizes largest, largest - 5, ..., down to the smallest, by their index.
    const long count = (largest - SMALLEST_SIZE + SIZE_STEP - 1) / SIZE_STEP + 1;
    auto sizeAt = [&](long index) { return index == count - 1 ? SMALLEST_SIZE : largest - index * SIZE_STEP; };
    long fitting = -1, tooLarge = -1;  // the smallest index known to fit, the largest known not to
    // The size given first, as it fits on most machines; then the smallest.
    for (long index : {0L, count - 1}) {
        if (index == tooLarge) break;  // a single size, already tried
        const Trial trial = tryFont(app, withSize(font, sizeAt(index)), measure);
        if (!trial.usable) return false;  // no other size has the letters either
        if (trial.fit.fits()) {
            fitting = index;
            choice = chosen(withSize(font, sizeAt(index)), trial);
            break;
        }
        tooLarge = index;
    }
    if (fitting < 0) return false;
    while (fitting - tooLarge > 1) {
        const long middle = (fitting + tooLarge) / 2;
        const FXString sized = withSize(font, sizeAt(middle));
        const Trial trial = tryFont(app, sized, measure);
        if (!trial.usable) return false;
        if (trial.fit.fits()) {
            fitting = middle;
            choice = chosen(sized, trial);
        } else {
            tooLarge = middle;
        }
    }
    return true;
}

// The candidates after the user's own: the listed faces at their sizes, then
// the toolkit default's face at the largest size that fits, then the faces
// this system has with every letter, nearest to the default's first. Where
// none fits, the default's face all the same, and a note that says why and
// which package has the face the panel was laid out for.
FontChoice chooseFromCandidates(FXApp& app, const FXString& toolkitDefault, const PanelMeasure& measure) {
    for (const FontCandidate& candidate : normalFontCandidates()) {
        if (!faceInstalled(FXString(candidate.font).before(','))) continue;
        const Trial trial = tryFont(app, candidate.font, measure);
        if (trial.fits()) return chosen(candidate.font, trial);
    }
    FontChoice choice;
    const long size = givenSize(toolkitDefault);
    if (largestFitting(app, toolkitDefault, size, measure, choice)) return choice;
    for (const std::string& face : facesWithLetters(lettersShown, MOST_FACES_SEARCHED))
        if (largestFitting(app, FXString(face.c_str()) + "," + FXStringVal(static_cast<FXint>(size)), size, measure, choice))
            return choice;
    const Trial given = tryFont(app, toolkitDefault, measure);
    if (!given.created) {
        choice.drawable = false;
        return choice;
    }
    if (!given.usable) {
        // Its letters missing, at least at a size that can be read.
        choice = chosen(toolkitDefault, given);
        choice.note = FXString("plimo: żadna czcionka w systemie nie ma wszystkich liter panelu programu (także "
                               "polskich), więc niektórych nie widać. ") + FITTING_FONT_REMEDY;
        return choice;
    }
    // Nothing fits even the smallest size (a bitmap face, a huge screenres): the smallest it is.
    const FXString smallest = withSize(toolkitDefault, SMALLEST_SIZE);
    choice = chosen(smallest, tryFont(app, smallest, measure));
    choice.note = FXString("plimo: teksty panelu programu nie mieszczą się w żadnej czcionce systemu w żadnym "
                           "rozmiarze, więc część jest ucięta. ") + FITTING_FONT_REMEDY;
    return choice;
}

// "Liberation Sans 7,5 pkt", as the note names a font: by the face drawn,
// since a face asked for by name may be drawn as another (Wine's Tahoma).
FXString named(const FontChoice& choice) {
    FXFont font(FXApp::instance(), choice.font);
    const FXString face = choice.drawnFace.empty() ? font.getName() : choice.drawnFace;
    return "„" + shownName(face) + "” " + points(font.getSize()) + " pkt";
}

}  // namespace

// The user's font, shrunk if need be; then the listed faces; then the default's face.
FontChoice chooseNormalFont(FXApp& app, const PanelMeasure& measure) {
    const FXchar* user = app.reg().readStringEntry(SETTINGS_SECTION, NORMAL_FONT_KEY, nullptr);
    const FXString toolkitDefault = user && *user ? FXString(TOOLKIT_DEFAULT_FONT) : app.getNormalFont()->getFont();
    if (!user || !*user) return chooseFromCandidates(app, toolkitDefault, measure);

    const FXFont own(&app, user);
    const long size = givenSize(user);
    const FXString userName = "„" + shownName(own.getName()) + "” " + points(size) + " pkt";
    FontChoice choice;
    FXString why;
    if (!faceInstalled(own.getName())) {
        why = "czcionki " + userName + " nie ma w systemie";
    } else if (!usableSize(size)) {
        why = "rozmiar czcionki „" + shownName(own.getName()) + "” " + points(size) +
              " pkt w ustawieniach nie nadaje się do panelu programu (możliwe są rozmiary od " +
              points(SMALLEST_SIZE) + " do " + points(LARGEST_SIZE) + " pkt)";
    } else if (largestFitting(app, user, size, measure, choice)) {
        if (choice.font != withSize(user, size))
            choice.note = "plimo: czcionka " + userName + " nie mieści się w panelu programu; użyto jej w rozmiarze " +
                          points(FXFont(&app, choice.font).getSize()) + " pkt.";
        return choice;
    } else {
        why = "czcionka " + userName + " nie ma polskich liter albo nie mieści się w panelu programu w żadnym rozmiarze";
    }
    choice = chooseFromCandidates(app, toolkitDefault, measure);
    if (!choice.drawable) return choice;
    const FXString fallback = choice.note;
    choice.note = "plimo: " + why + "; użyto czcionki " + named(choice) + ".";
    if (!fallback.empty()) choice.note += "\n" + fallback;
    return choice;
}

// The toolkit reads `screenres` as an unsigned number ("-1" is 4294967295)
// and scales every font by it: a value no screen has leaves no font that can
// be made, or none the panel can use. Such a value counts as none given; the
// settings file keeps it (the registry is left unmodified, so nothing is
// written back).
FXString droppedScreenResolution(FXApp& app) {
    const FXchar* written = app.reg().readStringEntry(SETTINGS_SECTION, SCREENRES_KEY, nullptr);
    if (!written) return "";
    const FXuint read = app.reg().readUnsignedEntry(SETTINGS_SECTION, SCREENRES_KEY, TOOLKIT_SCREENRES);
    if (read >= SMALLEST_SCREENRES && read <= LARGEST_SCREENRES) return "";
    const FXString note = "plimo: rozdzielczość ekranu „" + shownName(written) +
                          "” w ustawieniach (screenres) nie nadaje się dla czcionek (możliwe są od " +
                          FXStringVal(SMALLEST_SCREENRES) + " do " + FXStringVal(LARGEST_SCREENRES) +
                          " dpi); użyto " + FXStringVal(TOOLKIT_SCREENRES) + " dpi.";
    const bool modified = app.reg().isModified();
    app.reg().deleteEntry(SETTINGS_SECTION, SCREENRES_KEY);
    app.reg().setModified(modified);
    return note;
}

// Chosen before the widgets take the normal font and before it is created.
FontChoice useFittingNormalFont(FXApp& app, const PanelMeasure& measure) {
    const FXString resolution = droppedScreenResolution(app);
    if (!resolution.empty()) std::fprintf(stderr, "%s\n", resolution.text());
    const FontChoice choice = chooseNormalFont(app, measure);
    if (!choice.drawable) return choice;
    useNormalFont(app, choice.font);
    if (!choice.note.empty()) std::fprintf(stderr, "%s\n", choice.note.text());
    return choice;
}
