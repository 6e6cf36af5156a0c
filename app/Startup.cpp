#include "Startup.h"

#include "StartupPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char PROGRAM_NAME[] = "Plimo";
/// From the project version in CMake.
const char PROGRAM_VERSION[] = PLIMO_VERSION;
/// The display the toolkit names when neither -display nor DISPLAY does (on Windows, the desktop).
const char TOOLKIT_DEFAULT_DISPLAY[] = ":0.0";
const char DISPLAY_OPTION[] = "-display";

#ifdef _WIN32
constexpr bool TOOLKIT_ON_X11 = false;
#else
constexpr bool TOOLKIT_ON_X11 = true;
#endif

/// A command-line option the toolkit takes out of the arguments itself.
struct ToolkitOption {
    const char* name;
    const char* value;  ///< name of its value, or nullptr when it takes none
    const char* help;
    bool x11Only;       ///< the toolkit knows it only on the X Window System
};

const ToolkitOption TOOLKIT_OPTIONS[] = {
    {"-display", "EKRAN", "otwórz okno na ekranie X o tej nazwie zamiast $DISPLAY", true},
    {"-sync", nullptr, "wysyłaj żądania X synchronicznie (do szukania błędów)", true},
    {"-noshm", nullptr, "nie używaj pamięci dzielonej X (MIT-SHM)", true},
    {"-shm", nullptr, "używaj pamięci dzielonej X, jeśli serwer ją ma", true},
    {"-im", "METODA", "metoda wprowadzania znaków (XIM)", true},
    {"-is", "STYL", "styl wprowadzania znaków (XIM)", true},
    {"-tracelevel", "N", "poziom komunikatów śledzenia biblioteki FOX", false},
    {"-maxcolors", "N", "najwięcej N kolorów (od 2 do 256) w domyślnym trybie ekranu", false},
};

const char USAGE_HEAD[] =
    "Użycie: plimo [OPCJA...]\n"
    "Wanna falowa na lekcje fizyki: fale na wodzie, ich odbicie, dyfrakcja i interferencja.\n"
    "\n"
    "Opcje:\n"
    "  --help              wypisz ten opis i zakończ\n"
    "  --version           wypisz wersję programu i zakończ\n"
    "\n"
    "Opcje biblioteki FOX:\n";
const char USAGE_TAIL[] =
    "\n"
    "Kod wyjścia:\n"
    "  0    zwykłe zakończenie: przycisk „Wyjście”, Alt+W albo zamknięcie okna\n"
    "  1    brak ekranu X, nie można się z nim połączyć albo połączenie zostało zerwane\n"
    "  2    ekran nie daje OpenGL, którym program może rysować\n"
    "  130  przerwanie sygnałem SIGINT (Ctrl+C)\n"
    "  143  zakończenie sygnałem SIGTERM\n";
/// Width of the option column of the usage text, in characters.
constexpr int OPTION_COLUMN = 20;

/// The display the windows go to, as named for the messages; empty when none is named.
std::string shownDisplay;

// The toolkit option called NAME, or nullptr.
const ToolkitOption* toolkitOption(const char* name) {
    for (const ToolkitOption& option : TOOLKIT_OPTIONS)
        if ((TOOLKIT_ON_X11 || !option.x11Only) && std::strcmp(option.name, name) == 0) return &option;
    return nullptr;
}

// Print the usage text: our two options, the toolkit's, the exit codes.
void printUsage() {
    std::fputs(USAGE_HEAD, stdout);
    for (const ToolkitOption& option : TOOLKIT_OPTIONS) {
        if (option.x11Only && !TOOLKIT_ON_X11) continue;
        std::string left = std::string(option.name) + (option.value ? std::string(" ") + option.value : "");
        left.resize(OPTION_COLUMN, ' ');
        std::printf("  %s%s\n", left.c_str(), option.help);
    }
    std::fputs(USAGE_TAIL, stdout);
}

// The display named by the last -display, else by DISPLAY; empty when neither names one.
std::string namedDisplay(int argc, char* argv[]) {
    std::string name;
    if (const char* fromEnvironment = std::getenv("DISPLAY")) name = fromEnvironment;
    for (int k = 1; k + 1 < argc; ++k)
        if (std::strcmp(argv[k], DISPLAY_OPTION) == 0) name = argv[++k];
    return name;
}

// Print the problem's line, then what the libraries said, then our own detail.
void report(const StartCheck& check, const std::string& libraries) {
    std::fprintf(stderr, "%s\n", problemMessage(check.problem, shownDisplay).c_str());
    std::fputs(libraries.c_str(), stderr);
    if (!libraries.empty() && libraries.back() != '\n') std::fputc('\n', stderr);
    if (!check.detail.empty()) std::fprintf(stderr, "%s\n", check.detail.c_str());
    std::fflush(stderr);
}

}  // namespace

// What is missing and what to do, for a teacher or an administrator.
std::string problemMessage(StartProblem problem, const std::string& displayName) {
    const std::string screen = "ekran X „" + displayName + "”";
    const std::string mesa = "Zainstaluj sterowniki Mesa (pakiet libgl1-mesa-dri) i sprawdź zmienne LIBGL_* w środowisku.";
    switch (problem) {
    case StartProblem::NONE: return "";
    case StartProblem::NO_DISPLAY:
        return "plimo: brak ekranu X (zmienna DISPLAY nie jest ustawiona). Uruchom program w sesji graficznej "
               "albo wskaż ekran opcją -display.";
    case StartProblem::DISPLAY_UNREACHABLE:
        return "plimo: nie można połączyć się z ekranem X „" + displayName + "”. Sprawdź, czy serwer X działa "
               "i czy wolno się z nim łączyć (DISPLAY, xauth), albo wskaż inny ekran opcją -display.";
    case StartProblem::SCREEN_TOO_SHALLOW:
        return "plimo: " + screen + " ma za mało kolorów dla OpenGL. Ustaw głębię kolorów 24 bity "
               "i uruchom program ponownie.";
    case StartProblem::NO_GLX:
        return "plimo: " + screen + " nie obsługuje OpenGL (brak rozszerzenia GLX). Włącz GLX w serwerze X "
               "albo uruchom program na innym ekranie.";
    case StartProblem::NO_GL_VISUAL:
        return "plimo: " + screen + " nie ma trybu OpenGL z podwójnym buforem i co najmniej 15 bitami koloru. "
               "Ustaw głębię kolorów 24 bity. " + mesa;
    case StartProblem::GL_CONTEXT:
        return "plimo: nie można utworzyć kontekstu OpenGL na ekranie X „" + displayName + "”: sterownik OpenGL "
               "się nie wczytał albo serwer X go odrzucił. " + mesa;
    case StartProblem::GL_NOT_CURRENT:
        return "plimo: nie można rysować kontekstem OpenGL na ekranie X „" + displayName + "”. " + mesa;
    case StartProblem::WINDOW_REFUSED:
        return "plimo: " + screen + " odmówił utworzenia okna programu. Zamknij inne programy "
               "albo uruchom sesję graficzną ponownie.";
    case StartProblem::DISPLAY_LOST:
        return "plimo: połączenie z ekranem X „" + displayName + "” zostało zerwane (serwer X zakończył pracę "
               "albo zamknął połączenie). Uruchom program ponownie w działającej sesji graficznej.";
    }
    return "";
}

// 1 for the display, 2 for OpenGL.
int problemExitCode(StartProblem problem) {
    switch (problem) {
    case StartProblem::NONE: return 0;
    case StartProblem::SCREEN_TOO_SHALLOW:
    case StartProblem::NO_GLX:
    case StartProblem::NO_GL_VISUAL:
    case StartProblem::GL_CONTEXT:
    case StartProblem::GL_NOT_CURRENT: return EXIT_NO_OPENGL;
    case StartProblem::NO_DISPLAY:
    case StartProblem::DISPLAY_UNREACHABLE:
    case StartProblem::WINDOW_REFUSED:
    case StartProblem::DISPLAY_LOST: return EXIT_NO_DISPLAY;
    }
    return EXIT_NO_DISPLAY;
}

// The first --help or --version wins; values of the toolkit's options are skipped.
bool answerInfoOption(int argc, char* argv[]) {
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--help") == 0) {
            printUsage();
            return true;
        }
        if (std::strcmp(argv[k], "--version") == 0) {
            std::printf("%s %s\n", PROGRAM_NAME, PROGRAM_VERSION);
            return true;
        }
        const ToolkitOption* option = toolkitOption(argv[k]);
        if (option && option->value) ++k;
    }
    return false;
}

// Connect ourselves rather than in init: the toolkit would print its own line
// and exit. What the libraries print meanwhile follows our line.
int startToolkit(FXApp& application, int& argc, char* argv[]) {
    const std::string named = namedDisplay(argc, argv);
    shownDisplay = named.empty() ? TOOLKIT_DEFAULT_DISPLAY : named;
    application.init(argc, argv, false);
    StartCheck check{StartProblem::NONE, ""};
    std::string libraries;
    {
        DiagnosticCapture capture;
        if (TOOLKIT_ON_X11 && named.empty()) {
            // The toolkit would try its default display: without DISPLAY that
            // may be somebody else's screen, so do as every X program does.
            check = {StartProblem::NO_DISPLAY, "DISPLAY is not set and no -display was given"};
        } else if (!application.openDisplay()) {
            check.problem = StartProblem::DISPLAY_UNREACHABLE;
            check.detail = "FXApp::openDisplay: unable to open display " + shownDisplay;
        } else {
            watchDisplayLoss();
            check = checkOpenGL(application);
        }
        libraries = capture.finish();
    }
    if (check.problem != StartProblem::NONE) {
        report(check, libraries);
        return problemExitCode(check.problem);
    }
    std::fputs(libraries.c_str(), stderr);  // warnings of a good start still show
    watchStopSignals(application);
    return 0;
}

// The toolkit reports a window or GL context it could not make by throwing.
int createAndRun(FXApp& application) {
    try {
        application.create();
        return application.run();
    } catch (const FXWindowException& failure) {
        const bool gl = std::strstr(failure.what(), "GL") != nullptr;
        const StartCheck check{gl ? StartProblem::GL_CONTEXT : StartProblem::WINDOW_REFUSED,
                               std::string("FXWindowException: ") + failure.what()};
        report(check, "");
        return problemExitCode(check.problem);
    } catch (const FXException& failure) {
        const StartCheck check{StartProblem::WINDOW_REFUSED, std::string("FXException: ") + failure.what()};
        report(check, "");
        return problemExitCode(check.problem);
    }
}
