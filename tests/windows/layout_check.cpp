// The Windows build's layout at the system's dpi, tried under Wine: the
// program's choice of normal font, then the main window built in it, shown,
// and every text measured as the toolkit measures it and then found on the
// screen as drawn. Prints the dpi, the font chosen and the widths that decide;
// exit code 0 when every text is whole, 1 when one is cut (each listed).
#include "Fonts.h"
#include "PlimoApp.h"
#include "PlimoWindow.h"
#include "TrialWindow.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

/// The event loop runs this long for the window to be laid out and shown.
constexpr FXuint SETTLE_MS = 2000;
/// And this long after another tab page is opened, for it to be painted.
constexpr FXuint PAGE_SETTLE_MS = 500;
/// A pixel of the text drawn alone (black on white) belongs to its core below
/// this luminance (0 ... 255); antialiased edges above it are not asked for.
constexpr int GLYPH_CORE = 96;
/// On the screen a text pixel is darker than this: the toolkit's text colour
/// (black) and its greyed text (the shadow colour) are, its backgrounds are not.
constexpr int SCREEN_INK = 170;

// The dots per inch Windows reports for the screen.
int screenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// UTF-8 to the UTF-16 that TextOutW takes.
std::wstring wide(const FXString& text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.text(), text.length(), nullptr, 0);
    std::wstring converted(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.text(), text.length(), &converted[0], length);
    return converted;
}

/// Pixels in a 32-bit top-down DIB, with the memory DC it is selected into.
class Pixels {
public:
    Pixels(int width, int height) : width(width), height(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        old = SelectObject(dc, bitmap);
    }
    ~Pixels() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    int luminance(int x, int y) const {
        const DWORD p = bits[y * width + x];
        return (299 * ((p >> 16) & 0xff) + 587 * ((p >> 8) & 0xff) + 114 * (p & 0xff)) / 1000;
    }

    const int width, height;
    HDC dc;

private:
    DWORD* bits = nullptr;
    HBITMAP bitmap;
    HGDIOBJ old;
};

/// The core pixels of one line of text as the system draws it in a font.
struct Glyphs {
    std::vector<POINT> core;
    int width = 0, height = 0;   ///< the box around the core
};

// Draws `line` alone in `font`, black on white, and keeps its core pixels.
Glyphs drawAlone(FXFont* font, const FXString& line) {
    const std::wstring text = wide(line);
    Pixels alone(2 * font->getTextWidth(line) + 4 * font->getFontHeight(), 2 * font->getFontHeight());
    RECT all{0, 0, alone.width, alone.height};
    FillRect(alone.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ previous = SelectObject(alone.dc, reinterpret_cast<HFONT>(font->id()));
    SetBkMode(alone.dc, TRANSPARENT);
    SetTextColor(alone.dc, RGB(0, 0, 0));
    TextOutW(alone.dc, font->getFontHeight(), font->getFontHeight() / 2, text.c_str(), static_cast<int>(text.size()));
    GdiFlush();
    SelectObject(alone.dc, previous);
    Glyphs glyphs;
    int left = alone.width, top = alone.height;
    for (int y = 0; y < alone.height; ++y)
        for (int x = 0; x < alone.width; ++x)
            if (alone.luminance(x, y) < GLYPH_CORE) {
                glyphs.core.push_back({x, y});
                left = FXMIN(left, x), top = FXMIN(top, y);
                glyphs.width = FXMAX(glyphs.width, x + 1), glyphs.height = FXMAX(glyphs.height, y + 1);
            }
    for (POINT& p : glyphs.core) p.x -= left, p.y -= top;
    glyphs.width -= left, glyphs.height -= top;
    return glyphs;
}

// Whether every core pixel of `glyphs` is ink somewhere in `screen`.
bool foundWhole(const Glyphs& glyphs, const Pixels& screen) {
    for (int dy = 0; dy + glyphs.height <= screen.height; ++dy)
        for (int dx = 0; dx + glyphs.width <= screen.width; ++dx) {
            bool whole = true;
            for (const POINT& p : glyphs.core)
                if (screen.luminance(dx + p.x, dy + p.y) >= SCREEN_INK) {
                    whole = false;
                    break;
                }
            if (whole) return true;
        }
    return false;
}

// Each line of the texts of `widget` (on the screen now) found whole in it;
// what is not goes to `cut`.
void checkDrawn(FXWindow* widget, const std::string& where, std::vector<std::string>& cut) {
    FXString text;
    FXFont* font = nullptr;
    if (auto* label = dynamic_cast<FXLabel*>(widget)) text = label->getText(), font = label->getFont();
    if (auto* group = dynamic_cast<FXGroupBox*>(widget)) text = group->getText(), font = group->getFont();
    if (auto* status = dynamic_cast<FXStatusLine*>(widget)) text = status->getText(), font = status->getFont();
    if (text.empty() || !widget->id()) return;
    Pixels screen(widget->getWidth(), widget->getHeight());
    HWND window = reinterpret_cast<HWND>(widget->id());
    HDC windowDc = GetDC(window);
    BitBlt(screen.dc, 0, 0, screen.width, screen.height, windowDc, 0, 0, SRCCOPY);
    ReleaseDC(window, windowDc);
    GdiFlush();
    for (FXint i = 0, lines = text.contains('\n') + 1; i < lines; ++i) {
        const FXString line = text.section('\n', i);
        if (line.empty()) continue;
        if (!foundWhole(drawAlone(font, line), screen))
            cut.push_back(where + widget->getClassName() + " \"" + line.text() + "\" is not drawn whole");
    }
}

// Every shown widget under `parent`, checked.
void checkTree(FXWindow* parent, const std::string& where, std::vector<std::string>& cut) {
    for (FXWindow* child = parent->getFirst(); child; child = child->getNext()) {
        if (!child->shown()) continue;
        checkDrawn(child, where, cut);
        checkTree(child, where, cut);
    }
}

/// The editor map's two instructions, the widest labels of the panel.
const char* const EDITOR_HINTS[] = {"Brzegi - Lewy Klawisz Myszy", "Źródła - Prawy Klawisz Myszy"};

/// The widths of the editor map's instructions, and of their column.
struct Hints {
    FXint width[2] = {0, 0};
    FXint room = 0;
};

// The instructions found by their texts anywhere under `parent`.
void findHints(FXWindow* parent, Hints& hints) {
    for (FXWindow* child = parent->getFirst(); child; child = child->getNext()) {
        if (auto* label = dynamic_cast<FXLabel*>(child))
            for (int i = 0; i < 2; ++i)
                if (label->getText() == EDITOR_HINTS[i]) hints.width[i] = label->getDefaultWidth(), hints.room = label->getWidth();
        findHints(child, hints);
    }
}

// Lets the event loop lay out and paint for `ms` milliseconds.
void settle(FXApp& app, FXuint ms) {
    app.addTimeout(&app, FXApp::ID_QUIT, ms);
    app.run();
}

// Each tab page opened and painted in turn, its texts looked for on the screen.
std::vector<std::string> drawnTexts(FXApp& app, PlimoWindow& window) {
    std::vector<std::string> cut;
    FXTabBook* book = window.tabBook;
    const FXint open = book->getCurrent();
    for (FXint page = 0; page < book->numChildren() / 2; ++page) {
        book->setCurrent(page);
        settle(app, PAGE_SETTLE_MS);
        const auto* tab = static_cast<FXTabItem*>(book->childAtIndex(2 * page));
        checkTree(&window, std::string("drawn, page ") + tab->getText().text() + ": ", cut);
    }
    book->setCurrent(open);
    settle(app, PAGE_SETTLE_MS);
    return cut;
}

}  // namespace

// Choose, build, show, measure, look; report.
int main(int argc, char* argv[]) {
    PlimoApp app("Plimo", "Plimo Fox");  // the program's own event loop
    app.init(argc, argv);
    const FontChoice choice = useFittingNormalFont(app, measureMainWindow);
    auto* window = new PlimoWindow(&app);
    app.create();
    window->handle(window->pauseButton, FXSEL(SEL_COMMAND, PlimoWindow::ID_PAUSE), nullptr);
    settle(app, SETTLE_MS);
    const PanelFit fit = measurePanel(*window);
    Hints hints;
    findHints(window, hints);
    const std::vector<std::string> drawnCut = drawnTexts(app, *window);
    FXFont* font = app.getNormalFont();
    std::printf("dpi %d: font %s (drawn as %s, %d px lines); tab row %d of %d px; hints %d and %d of %d px; "
                "widest help %d of %d px\n",
                screenDpi(), choice.font.text(), font->getActualName().text(), font->getFontHeight(), fit.tabRow,
                fit.tabRoom, hints.width[0], hints.width[1], hints.room, fit.widestHelp, fit.helpRoom);
    for (const std::string& misfit : fit.misfits) std::printf("cut: %s\n", misfit.c_str());
    for (const std::string& misfit : drawnCut) std::printf("cut: %s\n", misfit.c_str());
    std::fflush(stdout);
    return fit.fits() && drawnCut.empty() ? 0 : 1;
}
