// The choice of the normal font as a rule: the user's own font shrunk to the
// largest size that fits and said so once, a missing face or a size the panel
// cannot use passed over, a bounded number of measurements whatever the
// settings say, and the trial window that measures a font leaving nothing behind.
#include "Fonts.h"
#include "TestApp.h"
#include "TrialWindow.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string text(const FXString& s) { return std::string(s.text(), s.length()); }

/// The text a stand-in measurement measures.
const char SAMPLE[] = "Źródła - Prawy Klawisz Myszy";

/// A measurement that lets every font fit in which SAMPLE is at most `width`
/// pixels wide, and counts its calls in `calls` if given.
PanelMeasure fitsUpTo(FXint width, int* calls = nullptr) {
    return [width, calls](FXApp&, FXFont& font) {
        if (calls) ++*calls;
        PanelFit fit;
        if (font.getTextWidth(SAMPLE) > width) fit.misfits.push_back("too wide");
        return fit;
    };
}

/// The most measurements the search through one face's sizes takes: two ends,
/// then halving the 144 half-point sizes between 0.5 and 72 points.
constexpr int MOST_MEASUREMENTS_PER_FACE = 10;

/// The toolkit's registry with a normal font of the user's own, and a normal
/// font object of the test's, holding what the toolkit's init leaves there.
class UserFont : public ::testing::Test {
protected:
    FXFont normal{testApp(), "Sans,90"};
    FXFont* saved = nullptr;
    void SetUp() override {
        saved = testApp()->getNormalFont();
        testApp()->setNormalFont(&normal);
    }
    void TearDown() override {
        testApp()->reg().deleteEntry("SETTINGS", "normalfont");
        testApp()->reg().setModified(false);
        testApp()->setNormalFont(saved);
    }
    void set(const char* font) {
        testApp()->reg().writeStringEntry("SETTINGS", "normalfont", font);
        normal.setFont(font);
    }
    FXint width(const char* font) {
        FXFont f(testApp(), font);
        f.create();
        return f.getTextWidth(SAMPLE);
    }
};

// Too large: its face at the largest size whose lines fit, and one line on
// stderr naming both sizes.
TEST_F(UserFont, TooLargeIsShrunkToTheLargestSizeThatFits) {
    set("Liberation Sans,120");
    const FXint fitting = width("Liberation Sans,80");
    ASSERT_LT(fitting, width("Liberation Sans,85"));
    const FontChoice choice = chooseNormalFont(*testApp(), fitsUpTo(fitting));
    EXPECT_EQ(text(choice.font), "Liberation Sans,80");
    EXPECT_EQ(text(choice.note),
              "plimo: czcionka „Liberation Sans” 12 pkt nie mieści się w panelu programu; użyto jej w rozmiarze 8 pkt.");
}

// A font that fits stays as it is, without a word.
TEST_F(UserFont, OneThatFitsStaysSilently) {
    set("Liberation Sans,80");
    const FontChoice choice = chooseNormalFont(*testApp(), fitsUpTo(width("Liberation Sans,80")));
    EXPECT_EQ(text(choice.font), "Liberation Sans,80");
    EXPECT_TRUE(choice.note.empty()) << choice.note.text();
}

// A face not installed is not drawn in a stand-in: the candidates take over
// and stderr says so once.
TEST_F(UserFont, MissingFaceGivesWayToTheFittingFace) {
    set("Plimo No Such Face,80");
    ::testing::internal::CaptureStderr();
    const FontChoice choice = useFittingNormalFont(*testApp(), measureMainWindow);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(text(choice.font), FITTING_NORMAL_FONT);
    EXPECT_EQ(text(normal.getFont()), FITTING_NORMAL_FONT);
    EXPECT_EQ(said,
              "plimo: czcionki „Plimo No Such Face” 8 pkt nie ma w systemie; użyto czcionki „Liberation Sans” 7,5 pkt.\n");
    EXPECT_TRUE(choice.fit.fits());
}

// A size the panel cannot use is a size not given: one line says so, and the
// next candidate, the fitting face, is measured once and taken.
TEST_F(UserFont, SizesThePanelCannotUseGiveWayToTheFittingFace) {
    const struct {
        const char* font;
        const char* size;  ///< as the line names it
    } cases[] = {
        {"Sans,-5", "-0,5"}, {"Sans,0", "0"}, {"Sans,3", "0,3"}, {"Sans,725", "72,5"}, {"Sans,2000", "200"},
        {"Sans,99999", "9999,9"}, {"Sans,-100", "-10"}, {"Sans", "0"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.font);
        set(each.font);
        int calls = 0;
        ::testing::internal::CaptureStderr();
        const FontChoice choice = useFittingNormalFont(*testApp(), fitsUpTo(width(FITTING_NORMAL_FONT), &calls));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(text(choice.font), FITTING_NORMAL_FONT);
        EXPECT_EQ(said, std::string("plimo: rozmiar czcionki „Sans” ") + each.size +
                            " pkt w ustawieniach nie nadaje się do panelu programu (możliwe są rozmiary od 0,5 do "
                            "72 pkt); użyto czcionki „Liberation Sans” 7,5 pkt.\n");
        EXPECT_EQ(calls, 1);
    }
}

// Whatever size the user gave, the largest size of the face that fits is
// found, and in few measurements: the search halves the sizes left.
TEST_F(UserFont, TheLargestSizeThatFitsIsFoundInFewMeasurements) {
    for (const char* font : {"Liberation Sans,720", "Liberation Sans,715", "Liberation Sans,453", "Sans,500",
                             "Liberation Sans,85", "Liberation Sans,10"}) {
        SCOPED_TRACE(font);
        set(font);
        const FXint fitting = width("Liberation Sans,80");
        int calls = 0;
        const FontChoice choice = chooseNormalFont(*testApp(), fitsUpTo(fitting, &calls));
        EXPECT_LE(calls, MOST_MEASUREMENTS_PER_FACE);
        const FXString face = FXString(font).before(',');
        ASSERT_EQ(text(choice.font.before(',')), text(face)) << text(choice.font);
        const FXuint size = FXUIntVal(choice.font.after(','));
        EXPECT_LE(width(choice.font.text()), fitting);
        if (size < FXUIntVal(FXString(font).after(','))) {  // shrunk: half a point more is too wide
            EXPECT_GT(width((face + "," + FXStringVal(size + 5)).text()), fitting);
        }
    }
}

// A name that runs on (a settings line gone wrong) is cut short in the line.
TEST_F(UserFont, ANameThatRunsOnIsCutShortInTheLine) {
    const std::string name(2000, 'a');
    set((name + ",80").c_str());
    const FontChoice choice = chooseNormalFont(*testApp(), fitsUpTo(width(FITTING_NORMAL_FONT)));
    EXPECT_EQ(text(choice.note), "plimo: czcionki „" + std::string(40, 'a') +
                                     "…” 8 pkt nie ma w systemie; użyto czcionki „Liberation Sans” 7,5 pkt.");
}

// Where nothing fits in any face at any size (a bitmap face of one size, a
// huge resolution) the panel is cut: one line says so and names the package
// with the face it was laid out for.
TEST_F(UserFont, NothingThatFitsIsSaidWithThePackage) {
    ::testing::internal::CaptureStderr();
    const FontChoice choice = useFittingNormalFont(*testApp(), fitsUpTo(0));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(choice.drawable);
    EXPECT_EQ(said, "plimo: teksty panelu programu nie mieszczą się w żadnej czcionce systemu w żadnym rozmiarze, "
                    "więc część jest ucięta. Zainstaluj pakiet fonts-liberation2.\n");
}

/// A machine whose fontconfig finds only the font files given, and makes
/// its sans-serif (the toolkit default's "Sans") one of them, as a system
/// whose default face has no Polish letters does; put back as it was after.
class DefaultFace {
public:
    DefaultFace(const std::vector<std::string>& files, const std::string& sans) {
        char made[] = "/tmp/plimo-faces-XXXXXX";
        EXPECT_NE(mkdtemp(made), nullptr);
        folder = made;
        std::filesystem::create_directory(folder + "/fonts");
        for (const std::string& file : files)
            std::filesystem::create_symlink(file, folder + "/fonts/" + std::filesystem::path(file).filename().string());
        const std::string conf = folder + "/fonts.conf";
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                            << "  <dir>" << folder << "/fonts</dir>\n  <cachedir>" << folder << "/cache</cachedir>\n"
                            << "  <alias binding=\"strong\"><family>Sans</family><prefer><family>" << sans
                            << "</family></prefer></alias>\n"
                            << "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n";
        FcConfig* config = FcConfigCreate();
        EXPECT_TRUE(FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(conf.c_str()), FcTrue));
        EXPECT_TRUE(FcConfigBuildFonts(config));
        system = FcConfigGetCurrent();
        FcConfigReference(system);
        FcConfigSetCurrent(config);
        FcConfigDestroy(config);  // the current configuration holds it now
    }
    ~DefaultFace() {
        FcConfigSetCurrent(system);
        FcConfigDestroy(system);
        std::filesystem::remove_all(folder);
    }
    DefaultFace(const DefaultFace&) = delete;
    DefaultFace& operator=(const DefaultFace&) = delete;

private:
    std::string folder;
    FcConfig* system = nullptr;
};

const char SYMBOLS_FILE[] = "/usr/share/fonts/opentype/urw-base35/StandardSymbolsPS.otf";  // no Latin letters
const char DEJAVU_SERIF_FILE[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// A default face without the panel's letters is passed over for one that
// fontconfig says has every one, silently; where none has them, the default
// face is kept and one line says so, naming the package.
TEST_F(UserFont, AFaceWithoutThePanelsLettersIsPassedOver) {
    for (const char* file : {SYMBOLS_FILE, DEJAVU_SERIF_FILE})
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
    {
        DefaultFace machine({SYMBOLS_FILE, DEJAVU_SERIF_FILE}, "Standard Symbols PS");
        ::testing::internal::CaptureStderr();
        const FontChoice choice = useFittingNormalFont(*testApp(), measureMainWindow);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(text(choice.drawnFace), "DejaVu Serif");
        EXPECT_TRUE(choice.fit.fits());
    }
    {
        DefaultFace machine({SYMBOLS_FILE}, "Standard Symbols PS");
        const FontChoice choice = chooseNormalFont(*testApp(), measureMainWindow);
        EXPECT_TRUE(choice.drawable);
        EXPECT_EQ(text(choice.note), "plimo: żadna czcionka w systemie nie ma wszystkich liter panelu programu (także "
                                     "polskich), więc niektórych nie widać. Zainstaluj pakiet fonts-liberation2.");
    }
}

// Measuring builds a whole main window; it goes again with what it put at the
// top level (its tooltip), and leaves no step of the simulation queued.
TEST(TrialWindow, LeavesNothingBehind) {
    FXApp* app = testApp();
    auto topLevel = [&] {
        int n = 0;
        for (FXWindow* w = app->getRootWindow()->getFirst(); w; w = w->getNext()) ++n;
        return n;
    };
    const int before = topLevel();
    FXFont font(app, FITTING_NORMAL_FONT);
    font.create();
    const PanelFit fit = measureMainWindow(*app, font);
    EXPECT_TRUE(fit.fits());
    EXPECT_EQ(topLevel(), before);
    drainEvents();  // a step queued for the deleted window would run here
    EXPECT_GT(fit.tabRow, 0);
    EXPECT_LE(fit.tabRow, fit.tabRoom);
    EXPECT_GE(fit.helpTexts, 14);
}

}  // namespace
