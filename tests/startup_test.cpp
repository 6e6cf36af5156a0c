// The start-up's tables in-process: the toolkit's options read as the toolkit
// reads them, --help and --version found among them, the display named, a
// message and an exit code for every problem on both systems, the usage text;
// then the OpenGL check on the test display and startToolkit on bad options.
#include "Startup.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const StartProblem EVERY_PROBLEM[] = {
    StartProblem::MISSING_VALUE,  StartProblem::VALUE_OUT_OF_RANGE, StartProblem::VALUE_TOO_LONG,
    StartProblem::EMPTY_DISPLAY_NAME, StartProblem::NO_DISPLAY,    StartProblem::DISPLAY_UNREACHABLE,
    StartProblem::BAD_SCREEN_NUMBER,
    StartProblem::SCREEN_TOO_SHALLOW, StartProblem::NO_GLX,        StartProblem::NO_GL_VISUAL,
    StartProblem::GL_CONTEXT,     StartProblem::GL_CANNOT_DRAW,     StartProblem::WINDOW_REFUSED,
    StartProblem::NO_FONT,
    StartProblem::DISPLAY_LOST,
};

/// Values of `bytes` bytes, for the options whose values the toolkit copies into a fixed buffer.
std::string bytes(size_t count) { return std::string(count, 'a'); }
/// The longest input method name the toolkit can hold (see FXApp::openDisplay).
constexpr size_t MAX_INPUT_METHOD = 95;

/// A command line as main receives it: the program's name first.
struct CommandLine {
    std::vector<std::string> words;
    std::vector<const char*> argv;
    explicit CommandLine(std::vector<std::string> arguments) : words(std::move(arguments)) {
        words.insert(words.begin(), "plimo");
        for (const std::string& word : words) argv.push_back(word.c_str());
        argv.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(words.size()); }
};

// Whether TEXT contains WORD.
bool has(const std::string& text, const std::string& word) { return text.find(word) != std::string::npos; }

struct OptionCase {
    std::vector<std::string> arguments;
    WindowSystem system;
    StartProblem problem;
    std::string option;
    std::string value;
};

TEST(StartupOptions, ReadAsTheToolkitReadsThem) {
    const WindowSystem X = WindowSystem::X11, W = WindowSystem::WINDOWS;
    const OptionCase cases[] = {
        {{}, X, StartProblem::NONE, "", ""},
        {{"-display", ":3", "-sync", "-noshm", "-tracelevel", "0", "-maxcolors", "256"}, X, StartProblem::NONE, "", ""},
        {{"-display"}, X, StartProblem::MISSING_VALUE, "-display", ""},
        {{"-sync", "-tracelevel"}, X, StartProblem::MISSING_VALUE, "-tracelevel", ""},
        {{"-im"}, X, StartProblem::MISSING_VALUE, "-im", ""},
        {{"-is"}, X, StartProblem::MISSING_VALUE, "-is", ""},
        {{"-maxcolors"}, X, StartProblem::MISSING_VALUE, "-maxcolors", ""},
        {{"-maxcolors", "1"}, X, StartProblem::VALUE_OUT_OF_RANGE, "-maxcolors", "1"},
        {{"-maxcolors", "257"}, X, StartProblem::VALUE_OUT_OF_RANGE, "-maxcolors", "257"},
        {{"-maxcolors", "-5"}, X, StartProblem::VALUE_OUT_OF_RANGE, "-maxcolors", "-5"},
        {{"-maxcolors", "dużo"}, X, StartProblem::VALUE_OUT_OF_RANGE, "-maxcolors", "dużo"},
        {{"-maxcolors", "2"}, X, StartProblem::NONE, "", ""},
        // A value is taken whatever it looks like, as the toolkit takes it.
        {{"-display", "-maxcolors"}, X, StartProblem::NONE, "", ""},
        {{"-tracelevel", "-display"}, X, StartProblem::NONE, "", ""},
        {{"-display", ""}, X, StartProblem::EMPTY_DISPLAY_NAME, "-display", ""},
        {{"-display", "", "-display", ":1"}, X, StartProblem::NONE, "", ""},
        {{"-display", ":1", "-display", ""}, X, StartProblem::EMPTY_DISPLAY_NAME, "-display", ""},
        {{"-maxcolors", "0", "-display"}, X, StartProblem::VALUE_OUT_OF_RANGE, "-maxcolors", "0"},
        // -im goes into the toolkit's 100-byte buffer after "@im="; the others are kept as given.
        {{"-im", bytes(MAX_INPUT_METHOD)}, X, StartProblem::NONE, "", ""},
        {{"-im", bytes(MAX_INPUT_METHOD + 1)}, X, StartProblem::VALUE_TOO_LONG, "-im", bytes(MAX_INPUT_METHOD + 1)},
        {{"-im", "ąćęłńóśźż" + bytes(MAX_INPUT_METHOD - 17)}, X, StartProblem::VALUE_TOO_LONG, "-im",
         "ąćęłńóśźż" + bytes(MAX_INPUT_METHOD - 17)},  // bytes, not letters
        {{"-sync", "-im", bytes(255)}, X, StartProblem::VALUE_TOO_LONG, "-im", bytes(255)},
        {{"-is", bytes(100000), "-display", bytes(100000), "-tracelevel", bytes(1000)}, X, StartProblem::NONE, "", ""},
        {{"-tracelevel", "-im", bytes(200)}, X, StartProblem::NONE, "", ""},  // -im is the trace level there
        // Windows' toolkit knows only -tracelevel and -maxcolors; the rest are the program's arguments.
        {{"-display"}, W, StartProblem::NONE, "", ""},
        {{"-display", ""}, W, StartProblem::NONE, "", ""},
        {{"-tracelevel"}, W, StartProblem::MISSING_VALUE, "-tracelevel", ""},
        {{"-maxcolors", "300"}, W, StartProblem::VALUE_OUT_OF_RANGE, "-maxcolors", "300"},
    };
    for (const OptionCase& each : cases) {
        CommandLine line(each.arguments);
        const StartCheck check = checkToolkitOptions(line.argc(), line.argv.data(), each.system);
        std::string shown;
        for (const std::string& word : each.arguments) shown += " '" + word + "'";
        SCOPED_TRACE(shown + (each.system == X ? " on X11" : " on Windows"));
        EXPECT_EQ(check.problem, each.problem);
        EXPECT_EQ(check.option, each.option);
        EXPECT_EQ(check.value, each.value);
        EXPECT_EQ(check.detail, "") << "no English line after the Polish one";
    }
}

TEST(StartupOptions, HelpAndVersionFoundAmongTheToolkitsOptions) {
    const WindowSystem X = WindowSystem::X11, W = WindowSystem::WINDOWS;
    const struct {
        std::vector<std::string> arguments;
        WindowSystem system;
        InfoOption found;
    } cases[] = {
        {{}, X, InfoOption::NONE},
        {{"--help"}, X, InfoOption::HELP},
        {{"--version"}, W, InfoOption::VERSION},
        {{"--version", "--help"}, X, InfoOption::VERSION},
        {{"-sync", "--help"}, X, InfoOption::HELP},
        {{"-display", "--help"}, X, InfoOption::NONE},  // the display's name
        {{"-display", "--help"}, W, InfoOption::HELP},  // no such option on Windows
        {{"-tracelevel", "--version", "--help"}, W, InfoOption::HELP},
        {{"-help"}, X, InfoOption::NONE},
    };
    for (const auto& each : cases) {
        CommandLine line(each.arguments);
        EXPECT_EQ(findInfoOption(line.argc(), line.argv.data(), each.system), each.found) << line.argc();
    }
}

TEST(StartupOptions, TheDisplayIsTheLastDisplayOptionElseTheEnvironments) {
    const struct {
        std::vector<std::string> arguments;
        const char* environment;
        std::string named;
    } cases[] = {
        {{}, nullptr, ""},
        {{}, ":5", ":5"},
        {{"-display", ":7"}, ":5", ":7"},
        {{"-display", ":7", "-display", "host:1"}, nullptr, "host:1"},
        {{"-tracelevel", "-display", ":7"}, ":5", ":5"},  // -display is the trace level there
        {{"-display"}, ":5", ":5"},
    };
    for (const auto& each : cases) {
        CommandLine line(each.arguments);
        EXPECT_EQ(namedDisplay(line.argc(), line.argv.data(), each.environment), each.named);
    }
}

// Xlib reads the screen after the dot as an unsigned long put into an int:
// what would come out negative or wrapped round is refused before connecting;
// what Xlib refuses itself, or reads right, is left to it.
TEST(StartupOptions, ScreenNumbersXlibWouldMisreadAreRefused) {
    const struct {
        const char* name;
        const char* refused;  ///< the screen's text as refused, or nullptr
    } cases[] = {
        {":62", nullptr},
        {":62.0", nullptr},
        {":62.1", nullptr},  // past the server's screens: Xlib refuses it
        {"host:0.3", nullptr},
        {"[::1]:62.0", nullptr},
        {":62.2147483647", nullptr},  // the largest int: no server has it, Xlib says so
        {":62.-1", "-1"},
        {":62.-0", "-0"},
        {":62. -7", " -7"},
        {":62.18446744073709551615", "18446744073709551615"},  // 2^64 - 1: screen -1
        {":62.4294967295", "4294967295"},                      // 2^32 - 1: screen -1
        {":62.4294967296", "4294967296"},                      // 2^32: screen 0, not what was meant
        {":62.2147483648", "2147483648"},
        {":62.99999999999999999999999", "99999999999999999999999"},
        {":62.x", nullptr},  // not a number: Xlib refuses the name
        {":62.1x", nullptr},
        {":62.", nullptr},
        {"nothing", nullptr},
        {"", nullptr},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const StartCheck check = checkScreenNumber(each.name);
        EXPECT_EQ(check.problem, each.refused ? StartProblem::BAD_SCREEN_NUMBER : StartProblem::NONE);
        EXPECT_EQ(check.value, each.refused ? each.refused : "");
    }
}

TEST(StartupMessages, EveryProblemHasItsLineOnBothSystems) {
    for (StartProblem problem : EVERY_PROBLEM) {
        const StartCheck check{problem, "detail", "-maxcolors", "1000"};
        const std::string x11 = problemMessage(check, ":9", WindowSystem::X11);
        const std::string windows = problemMessage(check, ":9", WindowSystem::WINDOWS);
        SCOPED_TRACE(x11);
        EXPECT_EQ(x11.rfind("plimo: ", 0), 0u) << "a terminal's line names the program";
        EXPECT_FALSE(has(x11, "\n"));
        SCOPED_TRACE(windows);
        EXPECT_GT(windows.size(), 40u);
        EXPECT_FALSE(has(windows, "\n"));
        for (const char* x11Only : {"ekran X", "DISPLAY", "Mesa", "LIBGL", "libgl", "GLX", "plimo:", ":9", "-display"})
            EXPECT_FALSE(has(windows, x11Only)) << x11Only;
        EXPECT_EQ(windows.back(), '.');
    }
}

TEST(StartupMessages, TheyNameWhatIsWrongAndWhatToDo) {
    const WindowSystem X = WindowSystem::X11, W = WindowSystem::WINDOWS;
    const struct {
        StartCheck check;
        WindowSystem system;
        std::vector<std::string> words;
    } cases[] = {
        {{StartProblem::MISSING_VALUE, "", "-display"}, X, {"-display", "brakuje wartości", "plimo --help"}},
        {{StartProblem::MISSING_VALUE, "", "-tracelevel"}, W, {"-tracelevel", "brakuje wartości", "skrót"}},
        {{StartProblem::VALUE_OUT_OF_RANGE, "", "-maxcolors", "1000"}, X, {"-maxcolors", "od 2 do 256", "„1000”"}},
        {{StartProblem::VALUE_OUT_OF_RANGE, "", "-maxcolors", "1"}, W, {"-maxcolors", "od 2 do 256", "„1”"}},
        {{StartProblem::VALUE_TOO_LONG, "", "-im", bytes(96)}, X, {"-im", "najwyżej 95 bajtów", "podano 96."}},
        {{StartProblem::VALUE_TOO_LONG, "", "-im", bytes(300)}, W, {"-im", "najwyżej 95 bajtów", "podano 300.", "skrót"}},
        {{StartProblem::EMPTY_DISPLAY_NAME, ""}, X, {"pustą nazwę ekranu", "DISPLAY"}},
        {{StartProblem::NO_DISPLAY, ""}, X, {"zmienna DISPLAY nie jest ustawiona"}},
        {{StartProblem::DISPLAY_UNREACHABLE, ""}, X, {"„:9”"}},
        {{StartProblem::BAD_SCREEN_NUMBER, "", "", "-1"}, X, {"„:9”", "numer ekranu „-1”", "od 0", "-display :0"}},
        {{StartProblem::NO_GLX, ""}, X, {"„:9”", "GLX"}},
        {{StartProblem::GL_CANNOT_DRAW, ""}, X, {"„:9”", "LIBGL_*"}},
        {{StartProblem::SCREEN_TOO_SHALLOW, ""}, W, {"32 bity"}},
        {{StartProblem::NO_GLX, ""}, W, {"sterownik karty graficznej"}},
        {{StartProblem::NO_GL_VISUAL, ""}, W, {"sterownik karty graficznej", "OpenGL"}},
        {{StartProblem::GL_CONTEXT, ""}, W, {"sterownik karty graficznej", "kontekstu OpenGL"}},
        {{StartProblem::GL_CANNOT_DRAW, ""}, W, {"sterownik karty graficznej", "nie rysuje"}},
        {{StartProblem::WINDOW_REFUSED, ""}, W, {"Windows", "okna"}},
        {{StartProblem::NO_FONT, ""}, X, {"żadnej czcionki", "fonts-liberation2"}},
    };
    for (const auto& each : cases) {
        const std::string message = problemMessage(each.check, ":9", each.system);
        for (const std::string& word : each.words) EXPECT_TRUE(has(message, word)) << word << " in " << message;
    }
}

TEST(StartupMessages, ExitCodesOneForOptionsAndDisplayTwoForOpenGL) {
    const struct {
        StartProblem problem;
        int code;
    } cases[] = {
        {StartProblem::NONE, 0},
        {StartProblem::MISSING_VALUE, 1},
        {StartProblem::VALUE_OUT_OF_RANGE, 1},
        {StartProblem::VALUE_TOO_LONG, 1},
        {StartProblem::EMPTY_DISPLAY_NAME, 1},
        {StartProblem::NO_DISPLAY, 1},
        {StartProblem::DISPLAY_UNREACHABLE, 1},
        {StartProblem::BAD_SCREEN_NUMBER, 1},
        {StartProblem::WINDOW_REFUSED, 1},
        {StartProblem::NO_FONT, 1},
        {StartProblem::DISPLAY_LOST, 1},
        {StartProblem::SCREEN_TOO_SHALLOW, 2},
        {StartProblem::NO_GLX, 2},
        {StartProblem::NO_GL_VISUAL, 2},
        {StartProblem::GL_CONTEXT, 2},
        {StartProblem::GL_CANNOT_DRAW, 2},
    };
    for (const auto& each : cases) EXPECT_EQ(problemExitCode(each.problem), each.code);
    EXPECT_EQ(sizeof cases / sizeof cases[0], sizeof EVERY_PROBLEM / sizeof EVERY_PROBLEM[0] + 1);
}

TEST(StartupMessages, UsageListsEachSystemsOptionsAndExitCodes) {
    const std::string x11 = usageText(WindowSystem::X11);
    for (const char* line : {"--help", "--version", "-display EKRAN", "-sync", "-im METODA", "najwyżej 95 bajtów",
                             "-tracelevel N",
                             "-maxcolors N", "\n  1 ", "\n  2 ", "\n  129  ", "SIGHUP", "\n  130  ", "\n  143  "})
        EXPECT_TRUE(has(x11, line)) << line;
    EXPECT_FALSE(has(x11, "\t"));
    const std::string windows = usageText(WindowSystem::WINDOWS);
    for (const char* line : {"plimo.exe", "--help: ", "--version: ", "-tracelevel N: ", "-maxcolors N: ", "\n  1: ",
                             "\n  2: ", "sterownik karty graficznej"})
        EXPECT_TRUE(has(windows, line)) << line;
    for (const char* line : {"-display", "-sync", "XIM", "SIG", "129", "130", "143", "ekran X"})
        EXPECT_FALSE(has(windows, line)) << line;
    EXPECT_EQ(versionText(), "Plimo " PLIMO_VERSION "\n");
    EXPECT_NE(infoTitle(InfoOption::HELP), infoTitle(InfoOption::VERSION));
}

// The toolkit's settings reader complains in English, a line per line it
// cannot read (FXSettings::parseFile): one Polish line per file takes their
// place, first; what else the libraries said follows as it was.
TEST(StartupMessages, TheSettingsReadersComplaintsBecomeOnePolishLinePerFile) {
    const std::string desktop = "/home/u/.foxrc/Desktop";
    const std::string own = "/home/u/.foxrc/Plimo Fox/Plimo";
    const std::string odd = "/tmp/a: b:7/Desktop";  // colons in the name
    auto complaint = [](const std::string& file, int line, const char* what) {
        return file + ":" + std::to_string(line) + ": " + what + "\n";
    };
    const char* const KEY = "expected '=' to follow key.";
    const char* const SECTION = "illegal section name.";
    const char* const ORPHAN = "settings entry should follow a section.";
    std::string fiveLines, sevenLines;
    for (int line = 3; line <= 7; ++line) fiveLines += complaint(desktop, line, KEY);
    for (int line = 1; line <= 7; ++line) sevenLines += complaint(desktop, line, SECTION);
    const struct {
        std::string printed, expected;
    } cases[] = {
        {"", ""},
        {"libGL warning: something\n", "libGL warning: something\n"},
        {fiveLines, "plimo: pominięto nieczytelne wiersze pliku ustawień „" + desktop + "” (nr 3, 4, 5, 6, 7).\n"},
        {complaint(desktop, 2, ORPHAN), "plimo: pominięto nieczytelny wiersz pliku ustawień „" + desktop + "” (nr 2).\n"},
        {sevenLines, "plimo: pominięto nieczytelne wiersze pliku ustawień „" + desktop + "” (nr 1, 2, 3, 4, 5, …).\n"},
        {"first\n" + complaint(own, 4, KEY) + "second\n" + complaint(desktop, 9, SECTION) + complaint(own, 5, ORPHAN),
         "plimo: pominięto nieczytelne wiersze pliku ustawień „" + own + "” (nr 4, 5).\n"
         "plimo: pominięto nieczytelny wiersz pliku ustawień „" + desktop + "” (nr 9).\nfirst\nsecond\n"},
        {complaint(odd, 12, KEY), "plimo: pominięto nieczytelny wiersz pliku ustawień „" + odd + "” (nr 12).\n"},
        {std::string("Desktop: ") + KEY + "\n", std::string("Desktop: ") + KEY + "\n"},  // no line number
        {std::string("Desktop:x: ") + KEY + "\n", std::string("Desktop:x: ") + KEY + "\n"},
        {"no newline at the end", "no newline at the end"},
    };
    for (const auto& each : cases) EXPECT_EQ(withSettingsLinesInPolish(each.printed), each.expected) << each.printed;
}

// Bad options end the start before the toolkit sees them: the Polish line
// and its detail on standard error, exit code 1, the arguments untouched.
TEST(StartupRun, BadToolkitOptionsEndWithThePolishLineAndOne) {
    const std::vector<std::vector<std::string>> cases = {
        {"-display"}, {"-tracelevel"}, {"-maxcolors", "0"}, {"-display", ""}, {"-im", bytes(MAX_INPUT_METHOD + 1)}};
    for (const auto& arguments : cases) {
        CommandLine line(arguments);
        std::vector<char*> argv;
        for (const std::string& word : line.words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        int argc = line.argc();
        FXApp* application = testApp();
        testing::internal::CaptureStderr();
        const int code = startToolkit(*application, argc, argv.data());
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, EXIT_BAD_OPTION) << printed;
        EXPECT_EQ(argc, line.argc());
        EXPECT_EQ(printed.rfind("plimo: ", 0), 0u) << printed;
        const StartCheck check = checkToolkitOptions(line.argc(), line.argv.data(), WindowSystem::X11);
        EXPECT_EQ(printed, problemMessage(check, "", WindowSystem::X11) + "\n") << "one line, nothing in English";
    }
}

/// Runs `look` from the event loop once a window whose title is FAILURE_TITLE
/// is shown: the modal loop of the failure's window calls it.
class FailureWindowWatch : public FXObject {
    FXDECLARE(FailureWindowWatch)
public:
    enum { ID_LOOK = 1 };
    static constexpr FXuint POLL_MS = 20;
    std::function<void(FXTopWindow&)> look;
    bool seen = false;
    FailureWindowWatch() { testApp()->addTimeout(this, ID_LOOK, POLL_MS); }
    ~FailureWindowWatch() override { testApp()->removeTimeout(this, ID_LOOK); }
    long onLook(FXObject*, FXSelector, void*) {
        for (FXWindow* w = testApp()->getRootWindow()->getFirst(); w && !seen; w = w->getNext()) {
            auto* top = dynamic_cast<FXTopWindow*>(w);
            if (!top || !top->shown() || top->getTitle() != FAILURE_TITLE) continue;
            seen = true;
            look(*top);
        }
        if (!seen) testApp()->addTimeout(this, ID_LOOK, POLL_MS);
        return 1;
    }
};

FXDEFMAP(FailureWindowWatch) FailureWindowWatchMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, FailureWindowWatch::ID_LOOK, FailureWindowWatch::onLook),
};
FXIMPLEMENT(FailureWindowWatch, FXObject, FailureWindowWatchMap, ARRAYNUMBER(FailureWindowWatchMap))

// Every text and every button of WINDOW's tree, depth first.
void collect(FXWindow* window, std::vector<std::string>& texts, std::vector<FXButton*>& buttons) {
    for (FXWindow* child = window->getFirst(); child; child = child->getNext()) {
        if (auto* button = dynamic_cast<FXButton*>(child)) buttons.push_back(button);
        else if (auto* label = dynamic_cast<FXLabel*>(child)) texts.push_back(label->getText().text());
        collect(child, texts, buttons);
    }
}

// Where the display was opened, a start that cannot run shows its line and
// detail in a window with one button as well, the "plimo: " a terminal needs
// left out (the sentence then begins with a capital), lines broken short enough for any screen; the button closes it
// and the program goes on to its end. Without a display, stderr alone.
TEST(StartupRun, AFailureShowsItsMessageInAWindowWhereTheDisplayIsOpen) {
    const std::string message = "plimo: ekran X „:9” nie obsługuje OpenGL (brak rozszerzenia GLX). Włącz GLX w "
                                "serwerze X albo uruchom program na innym ekranie.";
    const std::string detail = "glXQueryExtension: no GLX extension; screen depth 24\n";
    std::vector<std::string> texts;
    std::vector<FXButton*> buttons;
    FXint boxWidth = 0;
    bool closedByButton = false;
    FailureWindowWatch watch;
    watch.look = [&](FXTopWindow& box) {
        collect(&box, texts, buttons);
        boxWidth = box.getWidth();
        if (!buttons.empty()) {  // what a click does
            FXButton* button = buttons.front();
            button->getTarget()->handle(button, FXSEL(SEL_COMMAND, button->getSelector()), nullptr);
        }
        closedByButton = !box.shown();
        if (box.shown()) testApp()->stopModal(&box, 0);  // no button closed it: end the test anyway
    };
    testing::internal::CaptureStderr();
    showStartFailure(testApp(), message, detail);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message + "\n" + detail);
    ASSERT_TRUE(watch.seen);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_TRUE(closedByButton);
    std::string shown;
    for (const std::string& text : texts) shown += text + "|";
    EXPECT_NE(shown.find("Ekran X „:9” nie obsługuje OpenGL (brak rozszerzenia GLX). Włącz GLX w\nserwerze X albo "
                         "uruchom program na innym ekranie.\n\nSzczegóły techniczne:\nglXQueryExtension: no GLX "
                         "extension; screen depth 24|"),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("plimo:"), std::string::npos) << shown;
    EXPECT_LT(boxWidth, 640) << "as wide as its longest line, on any screen";

    FailureWindowWatch none;  // nothing to look for: a start without a display
    none.look = [](FXTopWindow& box) { testApp()->stopModal(&box, 0); };
    testing::internal::CaptureStderr();
    showStartFailure(nullptr, message, "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message + "\n");
    runEventLoopFor(2 * FailureWindowWatch::POLL_MS);
    EXPECT_FALSE(none.seen);
}

// The check on a display where OpenGL draws: every step passes, the picture comes back.
TEST(StartupRun, OpenGLCheckPassesOnTheTestDisplay) {
    const StartCheck check = checkOpenGL(*testApp());
    EXPECT_EQ(check.problem, StartProblem::NONE) << check.detail;
}

}  // namespace
