// The choice of the normal font as a rule: the user's own font shrunk to the
// largest size that fits and said so once, a missing face passed over, and the
// trial window that measures a font leaving nothing behind.
#include "Fonts.h"
#include "TestApp.h"
#include "TrialWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string text(const FXString& s) { return std::string(s.text(), s.length()); }

/// The text a stand-in measurement measures.
const char SAMPLE[] = "Źródła - Prawy Klawisz Myszy";

/// A measurement that lets every font fit in which SAMPLE is at most `width` pixels wide.
PanelMeasure fitsUpTo(FXint width) {
    return [width](FXApp&, FXFont& font) {
        PanelFit fit;
        if (font.getTextWidth(SAMPLE) > width) fit.misfits.push_back("too wide");
        return fit;
    };
}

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
