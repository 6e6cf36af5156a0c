#include "Startup.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

const char PROGRAM_NAME[] = "Plimo";
/// From the project version in CMake.
const char PROGRAM_VERSION[] = PLIMO_VERSION;
const char DISPLAY_OPTION[] = "-display";
const char MAXCOLORS_OPTION[] = "-maxcolors";
/// The range of -maxcolors that the toolkit accepts.
constexpr unsigned int MIN_MAXCOLORS = 2;
constexpr unsigned int MAX_MAXCOLORS = 256;
/// The base of the toolkit's numbers (it reads them with strtol).
constexpr int DECIMAL = 10;
/// The toolkit copies "@im=" and the input method's name, with the closing
/// zero, into a buffer of this many bytes (FXApp::openDisplay); a longer name
/// overflows it and the C library's guard aborts the program. The other
/// values it keeps as given (-display, -is) or reads as numbers.
constexpr size_t LOCALE_MODIFIERS_BUFFER = 100;
constexpr size_t INPUT_METHOD_PREFIX = sizeof "@im=" - 1;
constexpr size_t MAX_INPUT_METHOD_BYTES = LOCALE_MODIFIERS_BUFFER - INPUT_METHOD_PREFIX - 1;

/// A command-line option the toolkit takes out of the arguments itself.
struct ToolkitOption {
    const char* name;
    const char* value;  ///< name of its value, or nullptr when it takes none
    const char* help;
    bool x11Only;       ///< the toolkit knows it only on the X Window System
    const char* shortHelp = nullptr;  ///< for Windows' message box, where it takes no X option
    size_t maxBytes = 0;  ///< the longest value the toolkit takes, in bytes; 0 when it takes any
};

const ToolkitOption TOOLKIT_OPTIONS[] = {
    {"-display", "EKRAN", "otwórz okno na ekranie X o tej nazwie zamiast $DISPLAY", true},
    {"-sync", nullptr, "wysyłaj żądania X synchronicznie (do szukania błędów)", true},
    {"-noshm", nullptr, "nie używaj pamięci dzielonej X (MIT-SHM)", true},
    {"-shm", nullptr, "używaj pamięci dzielonej X, jeśli serwer ją ma", true},
    {"-im", "METODA", "metoda wprowadzania znaków (XIM), najwyżej 95 bajtów", true, nullptr,
     MAX_INPUT_METHOD_BYTES},
    {"-is", "STYL", "styl wprowadzania znaków (XIM)", true},
    {"-tracelevel", "N", "poziom komunikatów śledzenia biblioteki FOX", false, "poziom śledzenia biblioteki"},
    {"-maxcolors", "N", "najwięcej N kolorów (od 2 do 256) w domyślnym trybie ekranu", false,
     "najwyżej N kolorów (od 2 do 256)"},
};

const char USAGE_HEAD_X11[] =
    "Użycie: plimo [OPCJA...]\n"
    "Wanna falowa na lekcje fizyki: fale na wodzie, ich odbicie, dyfrakcja i interferencja.\n"
    "\n"
    "Opcje:\n"
    "  --help              wypisz ten opis i zakończ\n"
    "  --version           wypisz wersję programu i zakończ\n"
    "\n"
    "Opcje biblioteki FOX:\n";
const char USAGE_TAIL_X11[] =
    "\n"
    "Kod wyjścia:\n"
    "  0    zwykłe zakończenie: przycisk „Wyjście”, Alt+W albo zamknięcie okna\n"
    "  1    brak ekranu X, nie można się z nim połączyć albo połączenie zostało zerwane;\n"
    "       także opcja biblioteki FOX bez wartości, z błędną albo za długą wartością,\n"
    "       błędny numer ekranu w nazwie ekranu X albo brak czcionki, którą program może pisać\n"
    "  2    ekran nie daje OpenGL, którym program może rysować\n"
    "  129  zakończenie sygnałem SIGHUP (zamknięcie terminala)\n"
    "  130  przerwanie sygnałem SIGINT (Ctrl+C)\n"
    "  143  zakończenie sygnałem SIGTERM\n";
// Windows shows these in a message box, in a proportional font that no
// columns survive: each option with its description after a colon, short.
const char USAGE_HEAD_WINDOWS[] =
    "Użycie: plimo.exe [OPCJA...]\n"
    "Wanna falowa na lekcje fizyki: fale na wodzie, ich odbicie, dyfrakcja i interferencja.\n"
    "\n"
    "Opcje:\n"
    "  --help: pokaż ten opis\n"
    "  --version: pokaż wersję programu\n"
    "\n"
    "Opcje biblioteki FOX:\n";
const char USAGE_TAIL_WINDOWS[] =
    "\n"
    "Kod wyjścia:\n"
    "  0: zwykłe zakończenie („Wyjście”, Alt+W, zamknięcie okna)\n"
    "  1: błędna opcja albo system nie dał okna\n"
    "  2: brak OpenGL, którym program może rysować\n"
    "      (sterownik karty graficznej)\n";
/// Width of the option column of the usage text on X (a terminal), in characters.
constexpr int OPTION_COLUMN = 20;

/// What the toolkit's settings reader says of a line it cannot read, after
/// "FILE:LINE: " (FXSettings::parseFile).
const char* const SETTINGS_READER_COMPLAINTS[] = {
    "illegal section name.",
    "settings entry should follow a section.",
    "expected '=' to follow key.",
};
/// A megabyte, as the lines about settings files count them.
constexpr long long BYTES_PER_MEGABYTE = 1 << 20;
/// The settings reader's line numbers named in one Polish line, at most.
constexpr size_t MOST_LINE_NUMBERS_SHOWN = 5;

const char INFO_TITLE_HELP[] = "Plimo: pomoc";
const char INFO_TITLE_VERSION[] = "Plimo: wersja";

/// The display the windows go to, as named for the messages.
std::string shownDisplay;

// The toolkit option called NAME on SYSTEM, or nullptr.
const ToolkitOption* toolkitOption(const char* name, WindowSystem system) {
    for (const ToolkitOption& option : TOOLKIT_OPTIONS)
        if ((system == WindowSystem::X11 || !option.x11Only) && std::strcmp(option.name, name) == 0) return &option;
    return nullptr;
}

// The longest value the toolkit takes for the option called NAME on any
// system, in bytes; 0 when it takes any.
size_t maxBytes(const std::string& name) {
    for (const ToolkitOption& option : TOOLKIT_OPTIONS)
        if (name == option.name) return option.maxBytes;
    return 0;
}

// Whether TEXT is a -maxcolors value the toolkit takes: read as it reads it
// (strtol, then unsigned), within its range.
bool maxColorsAccepted(const char* text) {
    const unsigned int read = static_cast<unsigned int>(std::strtol(text, nullptr, DECIMAL));
    return read >= MIN_MAXCOLORS && read <= MAX_MAXCOLORS;
}

// The X11 message of PROBLEM; DISPLAY is the display meant.
std::string x11Message(const StartCheck& check, const std::string& display) {
    const std::string screen = "ekran X „" + display + "”";
    const std::string mesa = "Zainstaluj sterowniki Mesa (pakiet libgl1-mesa-dri) i sprawdź zmienne LIBGL_* w środowisku.";
    switch (check.problem) {
    case StartProblem::NONE: return "";
    case StartProblem::MISSING_VALUE:
        return "plimo: po opcji " + check.option + " brakuje wartości. Podaj ją zaraz po opcji albo pomiń opcję; "
               "opcje opisuje plimo --help.";
    case StartProblem::VALUE_OUT_OF_RANGE:
        return "plimo: opcja " + check.option + " przyjmuje liczbę od 2 do 256, a podano „" + check.value +
               "”. Popraw wartość albo pomiń opcję.";
    case StartProblem::VALUE_TOO_LONG:
        return "plimo: opcja " + check.option + " przyjmuje wartość o długości najwyżej " +
               std::to_string(maxBytes(check.option)) + " bajtów, a podano " + std::to_string(check.value.size()) +
               ". Skróć wartość albo pomiń opcję.";
    case StartProblem::EMPTY_DISPLAY_NAME:
        return "plimo: opcja -display podaje pustą nazwę ekranu X. Podaj nazwę ekranu (np. -display :0) "
               "albo pomiń opcję, żeby użyć zmiennej DISPLAY.";
    case StartProblem::NO_DISPLAY:
        return "plimo: brak ekranu X (zmienna DISPLAY nie jest ustawiona). Uruchom program w sesji graficznej "
               "albo wskaż ekran opcją -display.";
    case StartProblem::DISPLAY_UNREACHABLE:
        return "plimo: nie można połączyć się z ekranem X „" + display + "”. Sprawdź, czy serwer X działa "
               "i czy wolno się z nim łączyć (DISPLAY, xauth), albo wskaż inny ekran opcją -display.";
    case StartProblem::BAD_SCREEN_NUMBER:
        return "plimo: nazwa ekranu X „" + display + "” podaje po kropce numer ekranu „" + check.value +
               "”, jakiego żaden serwer X nie ma (numery ekranów są od 0). Podaj numer istniejącego ekranu "
               "albo pomiń go (np. -display :0).";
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
        return "plimo: nie można utworzyć kontekstu OpenGL na ekranie X „" + display + "”: sterownik OpenGL "
               "się nie wczytał albo serwer X go odrzucił. " + mesa;
    case StartProblem::GL_CANNOT_DRAW:
        return "plimo: nie można rysować kontekstem OpenGL na ekranie X „" + display + "”. " + mesa;
    case StartProblem::WINDOW_REFUSED:
        return "plimo: " + screen + " odmówił utworzenia okna programu. Zamknij inne programy "
               "albo uruchom sesję graficzną ponownie.";
    case StartProblem::NO_FONT:
        return "plimo: nie można wczytać żadnej czcionki: w systemie nie ma takiej, którą program mógłby "
               "narysować teksty. Zainstaluj pakiet fonts-liberation2 i uruchom program ponownie.";
    case StartProblem::DISPLAY_LOST:
        return "plimo: połączenie z ekranem X „" + display + "” zostało zerwane (serwer X zakończył pracę "
               "albo zamknął połączenie). Uruchom program ponownie w działającej sesji graficznej.";
    }
    return "";
}

// The Windows message of PROBLEM: what a teacher sees in a message box, with
// the graphics driver as the usual remedy.
std::string windowsMessage(const StartCheck& check) {
    const std::string driver = "Zainstaluj lub zaktualizuj sterownik karty graficznej (ze strony producenta "
                               "karty albo przez Windows Update) i uruchom program ponownie.";
    const std::string command = "Popraw polecenie albo skrót, którym uruchamiasz program, albo usuń z niego tę opcję.";
    switch (check.problem) {
    case StartProblem::NONE: return "";
    case StartProblem::MISSING_VALUE:
        return "Po opcji " + check.option + " brakuje wartości. " + command;
    case StartProblem::VALUE_OUT_OF_RANGE:
        return "Opcja " + check.option + " przyjmuje liczbę od 2 do 256, a podano „" + check.value + "”. " + command;
    case StartProblem::VALUE_TOO_LONG:
        return "Opcja " + check.option + " przyjmuje wartość o długości najwyżej " +
               std::to_string(maxBytes(check.option)) + " bajtów, a podano " + std::to_string(check.value.size()) +
               ". " + command;
    case StartProblem::EMPTY_DISPLAY_NAME:
    case StartProblem::NO_DISPLAY:
    case StartProblem::DISPLAY_UNREACHABLE:
    case StartProblem::BAD_SCREEN_NUMBER:
    case StartProblem::DISPLAY_LOST:
        return "Plimo nie może otworzyć okna na pulpicie. Zaloguj się do systemu Windows i uruchom program ponownie.";
    case StartProblem::SCREEN_TOO_SHALLOW:
        return "Ekran ma za mało kolorów, żeby Plimo mógł rysować fale przez OpenGL. Ustaw w ustawieniach ekranu "
               "głębię kolorów 32 bity i uruchom program ponownie.";
    case StartProblem::NO_GLX:
        return "W systemie brak OpenGL, którym Plimo rysuje fale. " + driver;
    case StartProblem::NO_FONT:
        return "Plimo nie może wczytać żadnej czcionki, którą narysowałby swoje teksty. Zainstaluj czcionkę Arial "
               "i uruchom program ponownie.";
    case StartProblem::NO_GL_VISUAL:
        return "Sterownik karty graficznej nie daje trybu OpenGL, którego Plimo potrzebuje do rysowania fal "
               "(podwójne buforowanie, co najmniej 15 bitów koloru). " + driver;
    case StartProblem::GL_CONTEXT:
        return "Sterownik karty graficznej nie utworzył kontekstu OpenGL, którym Plimo rysuje fale. " + driver;
    case StartProblem::GL_CANNOT_DRAW:
        return "OpenGL w tym komputerze nie rysuje: obraz próbny Plimo nie powstał. " + driver;
    case StartProblem::WINDOW_REFUSED:
        return "System Windows odmówił utworzenia okna programu Plimo. Zamknij inne programy albo uruchom "
               "komputer ponownie i spróbuj jeszcze raz.";
    }
    return "";
}

// Whether LINE ends with SUFFIX.
bool endsWith(const std::string& line, const char* suffix) {
    const size_t length = std::strlen(suffix);
    return line.size() >= length && line.compare(line.size() - length, length, suffix) == 0;
}

// The file and line number of a complaint of the settings reader, from
// "FILE:LINE: complaint"; false for any other line.
bool settingsComplaint(const std::string& line, std::string& file, std::string& number) {
    for (const char* complaint : SETTINGS_READER_COMPLAINTS) {
        if (!endsWith(line, complaint)) continue;
        const size_t end = line.size() - std::strlen(complaint);
        if (end < 2 || line.compare(end - 2, 2, ": ") != 0) return false;
        const size_t colon = line.rfind(':', end - 3);
        if (colon == std::string::npos || colon == 0) return false;
        number = line.substr(colon + 1, end - 2 - colon - 1);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
        file = line.substr(0, colon);
        return true;
    }
    return false;
}

// TEXT with each copy's path replaced by its file's, longest first.
std::string withPathsReplaced(std::string text, std::vector<std::pair<std::string, std::string>> paths) {
    std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [copy, file] : paths)
        for (size_t at = text.find(copy); at != std::string::npos; at = text.find(copy, at + file.size()))
            text.replace(at, copy.size(), file);
    return text;
}

// A size in bytes as megabytes with one decimal, the Polish way: "2,5".
std::string megabytes(long long bytes) {
    const long long tenths = (bytes * 10 + BYTES_PER_MEGABYTE / 2) / BYTES_PER_MEGABYTE;
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
}

/// One line per settings file left out: where and why, in Polish.
std::string skippedSettingsLines(const std::vector<SkippedSettingsFile>& skipped) {
    std::string lines;
    for (const SkippedSettingsFile& file : skipped) {
        std::string why;
        switch (file.fault) {
        case SettingsFileFault::FIFO: why = "to kolejka FIFO, nie zwykły plik"; break;
        case SettingsFileFault::DEVICE: why = "to urządzenie, nie zwykły plik"; break;
        case SettingsFileFault::DIRECTORY: why = "to katalog, nie plik"; break;
        case SettingsFileFault::NOT_A_FILE: why = "to nie zwykły plik"; break;
        case SettingsFileFault::TOO_LARGE:
            why = "ma " + megabytes(file.bytes) + " MB, a plik ustawień może mieć najwyżej " +
                  std::to_string(MAX_SETTINGS_FILE_BYTES / BYTES_PER_MEGABYTE) + " MB";
            break;
        case SettingsFileFault::UNREADABLE: why = "nie dało się go bezpiecznie odczytać"; break;
        }
        lines += "plimo: pominięto plik ustawień „" + file.path + "”: " + why + ".\n";
    }
    return lines;
}

/// The application whose display is open, for the failure's window; null before.
FXApp* openedOn = nullptr;

// Tell CHECK's problem: our line, then what the libraries said, then our own detail.
int fail(const StartCheck& check, const std::string& libraries) {
    std::string detail = libraries;
    if (!detail.empty() && detail.back() != '\n') detail += '\n';
    if (!check.detail.empty()) detail += check.detail + "\n";
    showStartFailure(openedOn, problemMessage(check, shownDisplay, THIS_WINDOW_SYSTEM), detail);
    return problemExitCode(check.problem);
}

}  // namespace

// The toolkit stops its scan at nothing, so neither does this one.
InfoOption findInfoOption(int argc, const char* const argv[], WindowSystem system) {
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--help") == 0) return InfoOption::HELP;
        if (std::strcmp(argv[k], "--version") == 0) return InfoOption::VERSION;
        const ToolkitOption* option = toolkitOption(argv[k], system);
        if (option && option->value) ++k;
    }
    return InfoOption::NONE;
}

// Columns of spaces for a terminal; a colon after each option for a message box.
std::string usageText(WindowSystem system) {
    const bool x11 = system == WindowSystem::X11;
    std::string text = x11 ? USAGE_HEAD_X11 : USAGE_HEAD_WINDOWS;
    for (const ToolkitOption& option : TOOLKIT_OPTIONS) {
        if (option.x11Only && !x11) continue;
        std::string left = std::string(option.name) + (option.value ? std::string(" ") + option.value : "");
        if (x11) {
            left.resize(OPTION_COLUMN, ' ');
            text += "  " + left + option.help + "\n";
        } else {
            text += "  " + left + ": " + (option.shortHelp ? option.shortHelp : option.help) + "\n";
        }
    }
    return text + (x11 ? USAGE_TAIL_X11 : USAGE_TAIL_WINDOWS);
}

std::string versionText() { return std::string(PROGRAM_NAME) + " " + PROGRAM_VERSION + "\n"; }

std::string infoTitle(InfoOption option) {
    return option == InfoOption::VERSION ? INFO_TITLE_VERSION : INFO_TITLE_HELP;
}

// The same walk as the toolkit's init: an option with a value takes the next
// argument whatever it is; the last -display counts. The problems carry no
// detail: the Polish line says all, and the toolkit's English one is not shown.
StartCheck checkToolkitOptions(int argc, const char* const argv[], WindowSystem system) {
    const char* lastDisplay = nullptr;
    for (int k = 1; k < argc; ++k) {
        const ToolkitOption* option = toolkitOption(argv[k], system);
        if (!option || !option->value) continue;
        if (k + 1 >= argc) return {StartProblem::MISSING_VALUE, "", option->name, ""};
        const char* value = argv[++k];
        if (std::strcmp(option->name, MAXCOLORS_OPTION) == 0 && !maxColorsAccepted(value))
            return {StartProblem::VALUE_OUT_OF_RANGE, "", option->name, value};
        if (option->maxBytes && std::strlen(value) > option->maxBytes)
            return {StartProblem::VALUE_TOO_LONG, "", option->name, value};
        if (std::strcmp(option->name, DISPLAY_OPTION) == 0) lastDisplay = value;
    }
    if (lastDisplay && !*lastDisplay) return {StartProblem::EMPTY_DISPLAY_NAME, "", DISPLAY_OPTION, ""};
    return {StartProblem::NONE, ""};
}

// Xlib reads the screen with strtoul into an int (xcb_parse_display), so
// "-1" and 2^64 - 1 become screen -1, which it checks only against the
// screens' count from above; 2^32 becomes screen 0. What it rejects itself
// (no colon, no display number, a screen that is not a number, or beyond the
// server's screens) it rejects when connecting.
StartCheck checkScreenNumber(const std::string& name) {
    const size_t colon = name.rfind(':');
    if (colon == std::string::npos) return {StartProblem::NONE, ""};
    const char* number = name.c_str() + colon + 1;
    char* dot = nullptr;
    std::strtoul(number, &dot, DECIMAL);
    if (dot == number || *dot != '.') return {StartProblem::NONE, ""};
    const char* screen = dot + 1;
    char* end = nullptr;
    errno = 0;
    const unsigned long read = std::strtoul(screen, &end, DECIMAL);
    if (end == screen || *end != '\0') return {StartProblem::NONE, ""};
    const bool negative = std::strchr(screen, '-') != nullptr;
    if (!negative && errno == 0 && read <= static_cast<unsigned long>(INT_MAX)) return {StartProblem::NONE, ""};
    return {StartProblem::BAD_SCREEN_NUMBER, "", "", screen};
}

// Values are taken in pairs, so a -display that is another option's value does not count.
std::string namedDisplay(int argc, const char* const argv[], const char* environment) {
    std::string name = environment ? environment : "";
    for (int k = 1; k + 1 < argc; ++k) {
        const ToolkitOption* option = toolkitOption(argv[k], WindowSystem::X11);
        if (!option || !option->value) continue;
        if (std::strcmp(option->name, DISPLAY_OPTION) == 0) name = argv[k + 1];
        ++k;
    }
    return name;
}

// The files in the order first named, each with its line numbers.
std::string withSettingsLinesInPolish(const std::string& printed) {
    std::vector<std::pair<std::string, std::vector<std::string>>> files;
    std::string others;
    size_t start = 0;
    while (start < printed.size()) {
        size_t end = printed.find('\n', start);
        if (end == std::string::npos) end = printed.size();
        const std::string line = printed.substr(start, end - start);
        std::string file, number;
        if (settingsComplaint(line, file, number)) {
            auto known = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first == file; });
            if (known == files.end()) known = files.insert(files.end(), {file, {}});
            known->second.push_back(number);
        } else {
            others += printed.substr(start, end + 1 - start);
        }
        start = end + 1;
    }
    std::string polish;
    for (const auto& [file, numbers] : files) {
        std::string shown;
        for (size_t k = 0; k < numbers.size() && k < MOST_LINE_NUMBERS_SHOWN; ++k)
            shown += (k ? ", " : "") + numbers[k];
        if (numbers.size() > MOST_LINE_NUMBERS_SHOWN) shown += ", …";
        polish += numbers.size() == 1 ? "plimo: pominięto nieczytelny wiersz pliku ustawień „"
                                      : "plimo: pominięto nieczytelne wiersze pliku ustawień „";
        polish += file + "” (nr " + shown + ").\n";
    }
    return polish + others;
}

// What is missing and what to do, for a teacher or an administrator.
std::string problemMessage(const StartCheck& check, const std::string& displayName, WindowSystem system) {
    return system == WindowSystem::X11 ? x11Message(check, displayName) : windowsMessage(check);
}

// 1 for the options and the display, 2 for OpenGL.
int problemExitCode(StartProblem problem) {
    switch (problem) {
    case StartProblem::NONE: return 0;
    case StartProblem::MISSING_VALUE:
    case StartProblem::VALUE_OUT_OF_RANGE:
    case StartProblem::VALUE_TOO_LONG:
    case StartProblem::EMPTY_DISPLAY_NAME: return EXIT_BAD_OPTION;
    case StartProblem::SCREEN_TOO_SHALLOW:
    case StartProblem::NO_GLX:
    case StartProblem::NO_GL_VISUAL:
    case StartProblem::GL_CONTEXT:
    case StartProblem::GL_CANNOT_DRAW: return EXIT_NO_OPENGL;
    case StartProblem::NO_DISPLAY:
    case StartProblem::DISPLAY_UNREACHABLE:
    case StartProblem::BAD_SCREEN_NUMBER:
    case StartProblem::NO_FONT:
    case StartProblem::WINDOW_REFUSED:
    case StartProblem::DISPLAY_LOST: return EXIT_NO_DISPLAY;
    }
    return EXIT_NO_DISPLAY;
}

bool answerInfoOption(int argc, char* argv[]) {
    const InfoOption option = findInfoOption(argc, argv, THIS_WINDOW_SYSTEM);
    if (option == InfoOption::NONE) return false;
    showInformation(infoTitle(option), option == InfoOption::HELP ? usageText(THIS_WINDOW_SYSTEM) : versionText());
    return true;
}

// Connect ourselves rather than in init: the toolkit would print its own line
// and exit. What the libraries print meanwhile, the toolkit's settings reader
// included, follows our line. A display lost from the connection on ends the
// start with its own line.
int startToolkit(FXApp& application, int& argc, char* argv[]) {
    watchStopSignals(nullptr);
    const StartCheck options = checkToolkitOptions(argc, argv, THIS_WINDOW_SYSTEM);
    const std::string named = namedDisplay(argc, argv, std::getenv("DISPLAY"));
    shownDisplay = named.empty() ? defaultDisplayName() : named;
    if (options.problem != StartProblem::NONE) return fail(options, "");
    if (THIS_WINDOW_SYSTEM == WindowSystem::X11) {
        const StartCheck screen = checkScreenNumber(shownDisplay);
        if (screen.problem != StartProblem::NONE) return fail(screen, "");
    }
    StartCheck check{StartProblem::NONE, ""};
    std::string libraries;
    {
        DiagnosticCapture capture;
        const SettingsReading settings = initToolkit(application, argc, argv);  // may complain in English
        if (displayMustBeNamed() && named.empty()) {
            check = {StartProblem::NO_DISPLAY, "DISPLAY is not set and no -display was given"};
        } else {
            const StartCheck lost{StartProblem::DISPLAY_LOST, ""};
            watchDisplayLoss(application, problemMessage(lost, shownDisplay, THIS_WINDOW_SYSTEM),
                             problemExitCode(lost.problem));
            check = openDisplay(application, shownDisplay);
            if (check.problem == StartProblem::NONE) {
                openedOn = &application;
                check = checkOpenGL(application);
            }
        }
        libraries = skippedSettingsLines(settings.skipped) +
                    withSettingsLinesInPolish(withPathsReplaced(capture.finish(), settings.shownAs));
    }
    if (check.problem != StartProblem::NONE) return fail(check, libraries);
    std::fputs(libraries.c_str(), stderr);  // warnings of a good start still show
    return 0;
}

// The toolkit reports a window or GL context it could not make by throwing.
// Until the loop runs, a stop signal ends the program at once.
int createAndRun(FXApp& application) {
    try {
        application.create();
        watchStopSignals(&application);
        return application.run();
    } catch (const FXWindowException& failure) {
        const bool gl = std::strstr(failure.what(), "GL") != nullptr;
        return fail({gl ? StartProblem::GL_CONTEXT : StartProblem::WINDOW_REFUSED,
                     std::string("FXWindowException: ") + failure.what()},
                    "");
    } catch (const FXException& failure) {
        return fail({StartProblem::WINDOW_REFUSED, std::string("FXException: ") + failure.what()}, "");
    }
}

int failStart(const StartCheck& check) { return fail(check, ""); }
