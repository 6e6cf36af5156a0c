// Every text of the window is whole at the default 595 x 470 in the normal
// font the program uses, as the program's own measurer (the one its font
// choice rests on) finds it in the shown window: labels, buttons, check and
// radio buttons, tabs and group-box titles get at least their natural width,
// every child lies inside its parent, and every status-line help text fits the
// status line; and as the test sees it: every page shown without a scroll bar,
// the panel at its width. The same checks run in the toolkit's default font
// show the faults users saw, so the measurer is seen to find them. Then a
// table of machines (fonts installed, the toolkit's screenres, a font of the
// user's own): in the normal font the program chooses on each, every text fits.
#include "Fonts.h"
#include "PanelFit.h"
#include "PlimoWindow.h"
#include "TestApp.h"
#include "TrialWindow.h"
#include "ViewSettings.h"
#include "WaveField.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr FXint DEFAULT_WIDTH = 595;
constexpr FXint DEFAULT_HEIGHT = 470;
constexpr FXint PANEL_WIDTH = 160;
/// Every widget with a status-line help text: buttons, check and radio buttons.
constexpr int HELP_TEXTS = 14;
/// Long enough for a page to be laid out on a loaded machine.
constexpr FXuint PAGE_WAIT_MS = 5000;
/// The face that was the toolkit's default when the panel overflowed: DejaVu Sans, 9 pt.
const char WIDE_DEFAULT_FONT[] = "DejaVu Sans,90";
/// The editor map's instructions, the widest labels of the panel.
const char* const EDITOR_HINTS[] = {"Brzegi - Lewy Klawisz Myszy", "Źródła - Prawy Klawisz Myszy"};

std::string text(const FXString& s) { return std::string(s.text(), s.length()); }

/// The main window built, created and shown at its default size with `font`
/// as the normal font. What does not fit is the program's own measurer's
/// finding (measurePanel); what the test sees itself on the shown window: its
/// size, each page shown through the event loop without a scroll bar, the
/// panel at its width, and the widths of the editor map's instructions.
class FitCheck {
public:
    explicit FitCheck(const FXString& fontDescription) : font(testApp(), fontDescription) {
        waveField = WaveField();
        resetViewSettings();
        font.create();
        savedFont = testApp()->getNormalFont();
        testApp()->setNormalFont(&font);
        window = new PlimoWindow(testApp());
        window->create();
        drainEvents();
        // The texts are the subject: keep the simulation from competing for the loop.
        window->handle(window->pauseButton, FXSEL(SEL_COMMAND, PlimoWindow::ID_PAUSE), nullptr);
    }
    ~FitCheck() {
        delete window;
        drainEvents();
        testApp()->setNormalFont(savedFont);
    }
    FitCheck(const FitCheck&) = delete;
    FitCheck& operator=(const FitCheck&) = delete;

    /// The measurer's figures in the shown window.
    PanelFit fit;
    /// The editor map's two instructions at their natural widths, and their column.
    FXint hintWidth[2] = {0, 0}, hintRoom = 0;

    /// Opens each page in turn as a user would, then measures; lists every
    /// text that is cut or covered and every page not shown whole.
    std::vector<std::string> misfits() {
        std::vector<std::string> found;
        EXPECT_EQ(window->getWidth(), DEFAULT_WIDTH);
        EXPECT_EQ(window->getHeight(), DEFAULT_HEIGHT);
        for (FXint page = 0; page < window->tabBook->numChildren() / 2; ++page) {
            window->tabBook->setCurrent(page);
            // The tab book lays the page out on the loop's next idle pass.
            EXPECT_TRUE(runEventLoopUntil([&] { return pageAt(page)->shown() != FALSE; }, PAGE_WAIT_MS));
            drainEvents();
            checkShownWhole(page, found);
        }
        window->tabBook->setCurrent(0);
        drainEvents();
        findHints(window);
        fit = measurePanel(*window);
        EXPECT_GE(fit.helpTexts, HELP_TEXTS) << "help texts measured";
        found.insert(found.end(), fit.misfits.begin(), fit.misfits.end());
        return found;
    }

private:
    FXFont font;
    FXFont* savedFont;
    PlimoWindow* window;

    FXWindow* pageAt(FXint index) const { return window->tabBook->childAtIndex(2 * index + 1); }

    // At its normal size the window shows the page without a scroll bar, and
    // the panel keeps its width (a scroll bar would widen it).
    void checkShownWhole(FXint index, std::vector<std::string>& found) {
        const std::string where =
            "shown page " + text(static_cast<FXTabItem*>(window->tabBook->childAtIndex(2 * index))->getText()) + ": ";
        if (auto* page = dynamic_cast<FXScrollWindow*>(pageAt(index)))
            if (page->verticalScrollBar()->shown()) found.push_back(where + "a scroll bar is shown");
        const FXint panel = window->tabBook->getParent()->getWidth();
        if (panel != PANEL_WIDTH) found.push_back(where + "the panel is " + std::to_string(panel) + " px wide");
    }

    // The instructions, found by their texts.
    void findHints(FXWindow* parent) {
        for (FXWindow* child = parent->getFirst(); child; child = child->getNext()) {
            if (auto* label = dynamic_cast<FXLabel*>(child))
                for (int i = 0; i < 2; ++i)
                    if (label->getText() == EDITOR_HINTS[i]) {
                        hintWidth[i] = label->getDefaultWidth();
                        hintRoom = label->getWidth();
                    }
            findHints(child);
        }
    }
};

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

bool mentions(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
}

bool installed(const char* face) {
    testApp();  // the toolkit lists fonts through an open display
    FXFontDesc* fonts = nullptr;
    FXuint count = 0;
    const bool any = FXFont::listFonts(fonts, count, face) != FALSE;
    FXFREE(&fonts);
    return any;
}

// In the program's normal font every text of the three pages and every help
// text is whole at the default window size.
TEST(WindowLayout, EveryTextFitsInTheProgramsFont) {
    ASSERT_TRUE(installed(FXString(FITTING_NORMAL_FONT).before(',').text()))
        << FITTING_NORMAL_FONT << " is not installed (scripts/install-deps installs it)";
    FitCheck check(FITTING_NORMAL_FONT);
    const auto misfits = check.misfits();
    EXPECT_TRUE(misfits.empty()) << joined(misfits);
    RecordProperty("tab_row", std::to_string(check.fit.tabRow) + " of " + std::to_string(check.fit.tabRoom));
    RecordProperty("widest_help", std::to_string(check.fit.widestHelp) + " of " + std::to_string(check.fit.helpRoom));
}

// The fitting face is the one drawn (not a substitute) and has a glyph for
// every Polish letter: Ą Ć Ę Ł Ń Ó Ś Ź Ż in both cases.
TEST(WindowLayout, TheFittingFaceCarriesEveryPolishLetter) {
    const FXString polishLetters = "ĄąĆćĘęŁłŃńÓóŚśŹźŻż";
    FXFont font(testApp(), FITTING_NORMAL_FONT);
    font.create();
    EXPECT_EQ(text(font.getActualName().before('[').trimEnd()), text(font.getName()));
    for (FXint i = 0; i < polishLetters.length(); i = polishLetters.inc(i))
        EXPECT_TRUE(font.hasChar(polishLetters.wc(i))) << std::hex << polishLetters.wc(i);
}

// The check sees what users saw in the wide default face: the tab row
// overflows, both instructions of the editor map are cut, "Powiększenie."
// and "Informacje..." fall out of their groups, the "Widok" page is taller
// than the window and would scroll, the help of "Kratka 3D" is cut.
TEST(WindowLayout, TheWideDefaultFontIsCaught) {
    ASSERT_TRUE(installed("DejaVu Sans"));
    FitCheck check(WIDE_DEFAULT_FONT);
    const auto misfits = check.misfits();
    for (const char* fault : {"the tab row needs", "\"Brzegi - Lewy Klawisz Myszy\" needs",
                              "\"Źródła - Prawy Klawisz Myszy\" needs", "\"Powiększenie.\" spans y",
                              "page Widok: the page needs", "shown page Widok: a scroll bar is shown",
                              "\"Informacje...\" spans y", "help of \"Kratka 3D\""})
        EXPECT_TRUE(mentions(misfits, fault)) << fault << " not found in:\n" << joined(misfits);
}

/// A machine the program may start on, as the toolkit and the font matcher see it.
struct Machine {
    const char* name;
    const char* fonts;     ///< what fontconfig finds: nullptr = the system's, else a folder or one font file
    FXuint screenres;      ///< the toolkit's `screenres` setting; 0 = none (100 dpi)
    const char* userFont;  ///< the user's own `normalfont`; nullptr = none
    const char* expected;  ///< how the chosen font's description begins, where that is certain
};

const char DEJAVU_FOLDER[] = "/usr/share/fonts/truetype/dejavu";
const char DEJAVU_SANS_FILE[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
/// Dots per inch a user with a large screen sets.
constexpr FXuint LARGE_SCREENRES = 144;

const Machine MACHINES[] = {
    {"default", nullptr, 0, nullptr, FITTING_NORMAL_FONT},
    {"only DejaVu: no fitting face", DEJAVU_FOLDER, 0, nullptr, nullptr},
    {"screenres 144", nullptr, LARGE_SCREENRES, nullptr, nullptr},
    {"the user's font Sans 12", nullptr, 0, "Sans,120", "Sans,"},  // its face kept, smaller
    {"the user's font not installed", nullptr, 0, "Plimo No Such Face,80", nullptr},
    {"only the toolkit default's face", DEJAVU_SANS_FILE, 0, nullptr, nullptr},
    {"the user's font that fits", nullptr, 0, "Liberation Sans,70", "Liberation Sans,70"},
};

// gtest names a failing row by its machine.
void PrintTo(const Machine& machine, std::ostream* out) { *out << machine.name; }

std::string slug(const char* name) {
    std::string s;
    for (const char* c = name; *c; ++c) s += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return s;
}

/// The machine set up around the shared application: its fonts as the
/// current fontconfig configuration (what FONTCONFIG_FILE would load), its
/// registry settings, and a normal font object of its own holding what the
/// toolkit's init leaves there (the user's font, or the default "Sans,90").
class OnMachine {
public:
    explicit OnMachine(const Machine& machine)
        : normal(testApp(), machine.userFont ? machine.userFont : "Sans,90") {
        saved = testApp()->getNormalFont();
        testApp()->setNormalFont(&normal);
        if (machine.screenres) testApp()->reg().writeUnsignedEntry("SETTINGS", "screenres", machine.screenres);
        if (machine.userFont) testApp()->reg().writeStringEntry("SETTINGS", "normalfont", machine.userFont);
        if (machine.fonts) useFonts(machine.fonts);
    }
    ~OnMachine() {
        testApp()->reg().deleteEntry("SETTINGS", "screenres");
        testApp()->reg().deleteEntry("SETTINGS", "normalfont");
        testApp()->reg().setModified(false);
        testApp()->setNormalFont(saved);
        if (systemFonts) {
            FcConfigSetCurrent(systemFonts);
            FcConfigDestroy(systemFonts);  // the reference taken below
        }
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    OnMachine(const OnMachine&) = delete;
    OnMachine& operator=(const OnMachine&) = delete;

    FXFont normal;

private:
    FXFont* saved;
    FcConfig* systemFonts = nullptr;
    std::string folder;  ///< the configuration file, its cache and font links

    // A configuration with the system's rules (aliases such as Sans) that
    // finds only `fonts`, written as a file the way a user would.
    void useFonts(const std::string& fonts) {
        char made[] = "/tmp/plimo-fonts-XXXXXX";
        ASSERT_NE(mkdtemp(made), nullptr);
        folder = made;
        std::string dir = fonts;
        if (fonts.size() > 4 && fonts.compare(fonts.size() - 4, 4, ".ttf") == 0) {
            dir = folder + "/fonts";
            ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
            ASSERT_EQ(symlink(fonts.c_str(), (dir + "/" + fonts.substr(fonts.rfind('/') + 1)).c_str()), 0);
        }
        const std::string file = folder + "/fonts.conf";
        std::ofstream(file) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                            << "  <dir>" << dir << "</dir>\n  <cachedir>" << folder << "/cache</cachedir>\n"
                            << "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n";
        FcConfig* config = FcConfigCreate();
        ASSERT_TRUE(FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue));
        ASSERT_TRUE(FcConfigBuildFonts(config));
        systemFonts = FcConfigGetCurrent();
        FcConfigReference(systemFonts);
        FcConfigSetCurrent(config);
        FcConfigDestroy(config);  // the current configuration holds it now
    }
};

class Machines : public ::testing::TestWithParam<Machine> {};

// On each machine the program's choice of normal font leaves every text of
// the window whole; the font chosen and the widths that decided are reported.
TEST_P(Machines, EveryTextFitsInTheFontChosen) {
    const Machine& machine = GetParam();
    ASSERT_TRUE(installed(FXString(FITTING_NORMAL_FONT).before(',').text()));
    OnMachine on(machine);
    useFittingNormalFont(*testApp(), measureMainWindow);
    const FXString chosen = on.normal.getFont();
    FitCheck check(chosen);
    const auto misfits = check.misfits();
    EXPECT_TRUE(misfits.empty()) << "in " << chosen.text() << ":\n" << joined(misfits);

    FXFont drawn(testApp(), chosen);
    drawn.create();
    const std::string report = text(chosen) + " (drawn as " + text(drawn.getActualName().before('[').trimEnd()) +
                               ", " + std::to_string(drawn.getFontHeight()) + " px lines)";
    RecordProperty("font", report);
    RecordProperty("tab_row", std::to_string(check.fit.tabRow) + " of " + std::to_string(check.fit.tabRoom));
    RecordProperty("hints", std::to_string(check.hintWidth[0]) + ", " + std::to_string(check.hintWidth[1]) +
                                " of " + std::to_string(check.hintRoom));
    std::printf("machine \"%s\": %s; tab row %d of %d px; hints %d and %d of %d px; widest help %d of %d px\n",
                machine.name, report.c_str(), check.fit.tabRow, check.fit.tabRoom, check.hintWidth[0],
                check.hintWidth[1], check.hintRoom, check.fit.widestHelp, check.fit.helpRoom);

    if (machine.expected) {
        EXPECT_EQ(text(chosen).rfind(machine.expected, 0), 0u) << text(chosen);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowLayout, Machines, ::testing::ValuesIn(MACHINES),
                         [](const ::testing::TestParamInfo<Machine>& info) { return slug(info.param.name); });

}  // namespace
