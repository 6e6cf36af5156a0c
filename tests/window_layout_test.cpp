// Every text of the window is whole at the default 595 x 470 in the normal
// font the program uses: labels, buttons, check and radio buttons, tabs and
// group-box titles get at least their natural width, every child lies inside
// its parent, and every status-line help text fits the status line. The same
// check run in the toolkit's default font shows the faults users saw. Then a
// table of machines (fonts installed, the toolkit's screenres, a font of the
// user's own): in the normal font the program chooses on each, every text fits.
#include "Fonts.h"
#include "PlimoWindow.h"
#include "TestApp.h"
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
/// The toolkit keeps this many pixels beside a group box's title.
constexpr FXint GROUP_TITLE_MARGIN = 16;
/// Between a group box's title and its first child, beside the title's height.
constexpr FXint GROUP_TITLE_GAP = 4;
/// The open tab is drawn this far over its neighbours, by the toolkit's design.
constexpr FXint OPEN_TAB_OVERLAP = 3;
/// The tab row leaves this many pixels free at its right end when nothing scrolls.
constexpr FXint TAB_ROW_END = 2;
/// Long enough for a page to be laid out on a loaded machine.
constexpr FXuint PAGE_WAIT_MS = 5000;
/// The face that was the toolkit's default when the panel overflowed: DejaVu Sans, 9 pt.
const char WIDE_DEFAULT_FONT[] = "DejaVu Sans,90";
/// The editor map's instructions, the widest labels of the panel.
const char* const EDITOR_HINTS[] = {"Brzegi - Lewy Klawisz Myszy", "Źródła - Prawy Klawisz Myszy"};

std::string text(const FXString& s) { return std::string(s.text(), s.length()); }

/// The main window built at its default size with `font` as the normal font,
/// and what does not fit in it.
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

    /// The width of the tab row (every tab at its natural width) and the
    /// width the tab book has for it.
    FXint tabRowWidth = 0, tabRowRoom = 0;
    /// The widest status-line help text and the room the status line has.
    FXint widestHelp = 0, helpRoom = 0;
    /// The editor map's two instructions at their natural widths, and their column.
    FXint hintWidth[2] = {0, 0}, hintRoom = 0;

    /// Opens each page in turn and lists every text that is cut or covered.
    std::vector<std::string> misfits() {
        std::vector<std::string> found;
        collect(found);
        return found;
    }

private:
    FXFont font;
    FXFont* savedFont;
    PlimoWindow* window;
    std::vector<FXLabel*> labelled;  ///< every labelled widget seen on some page

    // Each page open in turn: the tab row, then every widget; then the help texts.
    void collect(std::vector<std::string>& found) {
        EXPECT_EQ(window->getWidth(), DEFAULT_WIDTH);
        EXPECT_EQ(window->getHeight(), DEFAULT_HEIGHT);
        for (FXint page = 0; page < window->tabBook->numChildren() / 2; ++page) {
            window->tabBook->setCurrent(page);
            // The tab book lays the page out on the loop's next idle pass.
            ASSERT_TRUE(runEventLoopUntil([&] { return pageAt(page)->shown() != FALSE; }, PAGE_WAIT_MS));
            drainEvents();
            const std::string where = "page " + text(tabAt(page)->getText()) + ": ";
            checkTabRow(where, found);
            checkPageWhole(page, where, found);
            checkTree(window, where, found);
        }
        checkHelpTexts(found);
    }

    FXTabItem* tabAt(FXint index) const {
        return static_cast<FXTabItem*>(window->tabBook->childAtIndex(2 * index));
    }
    FXWindow* pageAt(FXint index) const { return window->tabBook->childAtIndex(2 * index + 1); }

    // The tabs side by side at their natural widths, none pushed over another
    // or out of the tab book, whichever page is open.
    void checkTabRow(const std::string& where, std::vector<std::string>& found) {
        FXTabBook* book = window->tabBook;
        const FXint left = book->getBorderWidth() + book->getPadLeft();
        const FXint room = book->getWidth() - left - book->getPadRight() - book->getBorderWidth();
        FXint row = 0;
        FXTabItem* previous = nullptr;
        for (FXint i = 0; i < book->numChildren() / 2; ++i) {
            FXTabItem* tab = tabAt(i);
            row += tab->getDefaultWidth();
            const std::string name = where + "tab \"" + text(tab->getText()) + "\"";
            if (tab->getX() < left || tab->getX() + tab->getWidth() > left + room)
                found.push_back(name + " lies outside the tab book");
            if (previous && tab->getX() < previous->getX() + previous->getWidth() - OPEN_TAB_OVERLAP)
                found.push_back(name + " is pushed over the tab before it");
            previous = tab;
        }
        tabRowWidth = row;
        tabRowRoom = room - TAB_ROW_END;
        if (row > tabRowRoom)
            found.push_back(where + "the tab row needs " + std::to_string(row) + " px, has " +
                            std::to_string(tabRowRoom));
    }

    // At its normal size the window shows each page whole: the page does not
    // scroll, and the panel keeps its width (a scroll bar would widen it).
    void checkPageWhole(FXint index, const std::string& where, std::vector<std::string>& found) {
        if (auto* page = dynamic_cast<FXScrollWindow*>(pageAt(index))) {
            const FXint needed = page->contentWindow()->getDefaultHeight();
            if (needed > page->getHeight())
                found.push_back(where + "the page needs " + std::to_string(needed) + " px of height, has " +
                                std::to_string(page->getHeight()) + ": it scrolls");
        }
        const FXint panel = window->tabBook->getParent()->getWidth();
        if (panel != PANEL_WIDTH) found.push_back(where + "the panel is " + std::to_string(panel) + " px wide");
    }

    // Every shown widget under `parent`: its text whole, itself inside the parent.
    void checkTree(FXWindow* parent, const std::string& where, std::vector<std::string>& found) {
        for (FXWindow* child = parent->getFirst(); child; child = child->getNext()) {
            if (!child->shown()) continue;
            std::string name = where + child->getClassName();
            if (auto* label = dynamic_cast<FXLabel*>(child)) {
                name = where + "\"" + text(label->getText()) + "\"";
                for (int i = 0; i < 2; ++i)
                    if (label->getText() == EDITOR_HINTS[i]) {
                        hintWidth[i] = label->getDefaultWidth();
                        hintRoom = label->getWidth();
                    }
                if (std::find(labelled.begin(), labelled.end(), label) == labelled.end()) labelled.push_back(label);
                if (label->getDefaultWidth() > label->getWidth())
                    found.push_back(name + " needs " + std::to_string(label->getDefaultWidth()) + " px, has " +
                                    std::to_string(label->getWidth()));
                if (label->getDefaultHeight() > label->getHeight())
                    found.push_back(name + " needs " + std::to_string(label->getDefaultHeight()) +
                                    " px of height, has " + std::to_string(label->getHeight()));
            }
            if (auto* group = dynamic_cast<FXGroupBox*>(child)) {
                name = where + "group \"" + text(group->getText()) + "\"";
                const FXint title = group->getFont()->getTextWidth(group->getText()) + GROUP_TITLE_MARGIN;
                if (title > group->getWidth())
                    found.push_back(name + " title needs " + std::to_string(title) + " px, has " +
                                    std::to_string(group->getWidth()));
            }
            checkInside(child, name, found);
            checkTree(child, where, found);
        }
    }

    // A child of a packing frame lies within the frame's border and pads (in
    // a group box also below the title). The tab book places its tabs itself.
    static void checkInside(FXWindow* child, const std::string& name, std::vector<std::string>& found) {
        auto* frame = dynamic_cast<FXPacker*>(child->getParent());
        if (!frame || dynamic_cast<FXTabBar*>(frame)) return;
        const FXint border = frame->getBorderWidth();
        FXint top = border + frame->getPadTop();
        if (auto* group = dynamic_cast<FXGroupBox*>(frame))
            if (!group->getText().empty()) top += group->getFont()->getFontHeight() + GROUP_TITLE_GAP - border;
        const FXint left = border + frame->getPadLeft();
        const FXint right = frame->getWidth() - border - frame->getPadRight();
        const FXint bottom = frame->getHeight() - border - frame->getPadBottom();
        const FXint x = child->getX(), y = child->getY();
        const FXint r = x + child->getWidth(), b = y + child->getHeight();
        if (x < left || r > right)
            found.push_back(name + " spans x " + std::to_string(x) + " ... " + std::to_string(r) +
                            " of its parent's " + std::to_string(left) + " ... " + std::to_string(right));
        if (y < top || b > bottom)
            found.push_back(name + " spans y " + std::to_string(y) + " ... " + std::to_string(b) +
                            " of its parent's " + std::to_string(top) + " ... " + std::to_string(bottom));
    }

    // The status line shows a help text from its left pad on; it must end
    // before the right pad.
    void checkHelpTexts(std::vector<std::string>& found) {
        FXStatusLine* line = window->statusbar->getStatusLine();
        helpRoom = line->getWidth() - line->getPadLeft() - line->getPadRight();
        widestHelp = 0;
        int texts = 0;
        for (FXLabel* label : labelled) {
            const FXString& help = label->getHelpText();
            if (help.empty()) continue;
            ++texts;
            const FXint width = line->getFont()->getTextWidth(help);
            widestHelp = std::max(widestHelp, width);
            if (width > helpRoom)
                found.push_back("help of \"" + text(label->getText()) + "\" needs " + std::to_string(width) +
                                " px, the status line has " + std::to_string(helpRoom));
        }
        EXPECT_GE(texts, 14) << "help texts checked";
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
    RecordProperty("tab_row", std::to_string(check.tabRowWidth) + " of " + std::to_string(check.tabRowRoom));
    RecordProperty("widest_help", std::to_string(check.widestHelp) + " of " + std::to_string(check.helpRoom));
}

// The fitting face is the one drawn (not a substitute) and has a glyph for
// every Polish letter: Ą Ć Ę Ł Ń Ó Ś Ź Ż in both cases.
TEST(WindowLayout, TheFittingFaceCarriesEveryPolishLetter) {
    const FXwchar polishLetters[] = {0x104, 0x105, 0x106, 0x107, 0x118, 0x119, 0x141, 0x142, 0x143,
                                     0x144, 0x0D3, 0x0F3, 0x15A, 0x15B, 0x179, 0x17A, 0x17B, 0x17C};
    FXFont font(testApp(), FITTING_NORMAL_FONT);
    font.create();
    EXPECT_EQ(text(font.getActualName().before('[').trimEnd()), text(font.getName()));
    for (FXwchar letter : polishLetters) EXPECT_TRUE(font.hasChar(letter)) << std::hex << letter;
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
                              "page Widok: the page needs",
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
    useFittingNormalFont(*testApp());
    const FXString chosen = on.normal.getFont();
    FitCheck check(chosen);
    const auto misfits = check.misfits();
    EXPECT_TRUE(misfits.empty()) << "in " << chosen.text() << ":\n" << joined(misfits);

    FXFont drawn(testApp(), chosen);
    drawn.create();
    const std::string report = text(chosen) + " (drawn as " + text(drawn.getActualName().before('[').trimEnd()) +
                               ", " + std::to_string(drawn.getFontHeight()) + " px lines)";
    RecordProperty("font", report);
    RecordProperty("tab_row", std::to_string(check.tabRowWidth) + " of " + std::to_string(check.tabRowRoom));
    RecordProperty("hints", std::to_string(check.hintWidth[0]) + ", " + std::to_string(check.hintWidth[1]) +
                                " of " + std::to_string(check.hintRoom));
    std::printf("machine \"%s\": %s; tab row %d of %d px; hints %d and %d of %d px; widest help %d of %d px\n",
                machine.name, report.c_str(), check.tabRowWidth, check.tabRowRoom, check.hintWidth[0],
                check.hintWidth[1], check.hintRoom, check.widestHelp, check.helpRoom);

    if (machine.expected) {
        EXPECT_EQ(text(chosen).rfind(machine.expected, 0), 0u) << text(chosen);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowLayout, Machines, ::testing::ValuesIn(MACHINES),
                         [](const ::testing::TestParamInfo<Machine>& info) { return slug(info.param.name); });

}  // namespace
