// The normal font on Windows: the faces tried for it, and text widths. The toolkit measures a text with
// GetTextExtentPoint32 and draws it with TextOut. Windows draws with the
// advances it measures. Wine does not where it draws a face bilevel (as the
// face's gasp table asks at small sizes: Liberation Sans from 9 to 17 pixels,
// whatever the font smoothing): it places each glyph by the advance of its
// bilevel-hinted bitmap, but measures with the advances of its outline
// hinting. "Typ wizualizacji" at 10 pixels measures 70 pixels and is drawn
// 77 wide, so a group box cut its title to "Typ wizualizac". The font here
// measures both ways and answers the larger width, which on Windows is the
// measured one (its bilevel advances are the ones it measures).
#include "Platform.h"

#include <windows.h>

#include <unordered_map>

const char FITTING_NORMAL_FONT[] = "Arial,75";

// The dialog face of Windows XP and of Wine.
const char TOOLKIT_DEFAULT_FONT[] = "Tahoma,80";

// Windows' own faces, from the widths of Liberation Sans down.
const std::vector<FontCandidate>& normalFontCandidates() {
    static const std::vector<FontCandidate> candidates = {
        {FITTING_NORMAL_FONT, "the widths of Liberation Sans, the face the panel was laid out for; every Windows has it"},
        {"Tahoma,80", "the 8-point dialog face of Windows XP and of Wine, the size the panel was drawn for"},
        {"Segoe UI,80", "the face of Windows' own texts since Vista, a little wider than Tahoma"},
        {"Microsoft Sans Serif,80", "the dialog face of older Windows, narrower than Arial"},
    };
    return candidates;
}

namespace {

/// The glyph as drawn, unscaled and unturned.
const MAT2 IDENTITY = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
/// Characters beyond this need a surrogate pair, which GetGlyphOutlineW does not take.
constexpr FXwchar LAST_SINGLE_UNIT = 0xFFFF;

/// A font whose text widths are never narrower than the text as drawn.
class DrawnWidthFont : public FXFont {
    FXDECLARE(DrawnWidthFont)
protected:
    DrawnWidthFont() {}

public:
    DrawnWidthFont(FXApp* app, const FXString& description) : FXFont(app, description) {}

    void create() override {
        advances.clear();
        FXFont::create();
    }

    void destroy() override {
        advances.clear();
        FXFont::destroy();
    }

    using FXFont::getTextWidth;

    // The larger of the measured width and the sum of the bilevel advances, in pixels.
    FXint getTextWidth(const FXchar* string, FXuint length) const override {
        const FXint measured = FXFont::getTextWidth(string, length);
        if (!id() || !length) return measured;
        const FXString text(string, static_cast<FXint>(length));
        FXint drawn = 0;
        for (FXint i = 0; i < text.length(); i = text.inc(i)) drawn += bilevelAdvance(text.wc(i));
        return FXMAX(measured, drawn);
    }

    // One character: the larger of its measured width and its bilevel advance, in pixels.
    FXint getCharWidth(const FXwchar ch) const override {
        const FXint measured = FXFont::getCharWidth(ch);
        return id() ? FXMAX(measured, bilevelAdvance(ch)) : measured;
    }

private:
    /// Bilevel advances met so far, by character; gone when the font is made anew.
    mutable std::unordered_map<FXwchar, FXint> advances;

    // The advance of `ch`'s bilevel glyph in pixels (0 where it has none to tell).
    FXint bilevelAdvance(FXwchar ch) const {
        if (ch > LAST_SINGLE_UNIT) return 0;
        const auto known = advances.find(ch);
        if (known != advances.end()) return known->second;
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(id()));
        GLYPHMETRICS glyph{};
        const DWORD size = GetGlyphOutlineW(dc, ch, GGO_BITMAP, &glyph, 0, nullptr, &IDENTITY);
        SelectObject(dc, previous);
        DeleteDC(dc);
        const FXint advance = size == GDI_ERROR ? 0 : glyph.gmCellIncX;
        advances.emplace(ch, advance);
        return advance;
    }
};

FXIMPLEMENT(DrawnWidthFont, FXFont, nullptr, 0)

}  // namespace

// The font that measures both ways.
std::unique_ptr<FXFont> newTextFont(FXApp& app, const FXString& description) {
    return std::make_unique<DrawnWidthFont>(&app, description);
}

// The toolkit deletes only its stock font, never a normal font put in its
// place; this one must live as long as the widgets that point at it, which
// is as long as the application, so it is made once and kept for the process.
void useNormalFont(FXApp& app, const FXString& description) {
    static DrawnWidthFont* normal = nullptr;
    if (!normal || normal->getApp() != &app)
        normal = new DrawnWidthFont(&app, description);
    else
        normal->setFont(description);
    app.setNormalFont(normal);
}

// Every Windows has Arial and Tahoma with the Polish letters.
const char FITTING_FONT_REMEDY[] = "Zainstaluj czcionkę Arial.";

// The listed faces are all Windows needs.
std::vector<std::string> facesWithLetters(const std::vector<FXwchar>&, size_t) { return {}; }
