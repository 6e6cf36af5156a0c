// The toolkit's settings files on X, read by its init only when each is a
// regular file of a sane size. Its reader opens them blocking and parses
// what comes: a FIFO waits for a writer for ever, /dev/zero never ends and
// /dev/urandom fills the memory. So the files are looked at first (stat,
// which opens nothing); where one is bad, the toolkit is shown copies of the
// good ones in a private folder instead, and reads and applies those itself.
#include "Platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

/// Where the toolkit looks for a system-wide "foxrc" folder when FOXDIR
/// names none (REGISTRYPATH, as Debian's libFOX-1.6 is built).
const char SYSTEM_SETTINGS_PATH[] = "/etc:/usr/lib:/usr/local/lib";
const char SYSTEM_SETTINGS_FOLDER[] = "foxrc";
const char USER_SETTINGS_FOLDER[] = ".foxrc";
const char DESKTOP_FILE[] = "Desktop";
/// Bytes read from a settings file at a time, when it is copied.
constexpr size_t COPY_CHUNK = 65536;

/// One file the toolkit's registry would read: its folder and its name there.
struct SettingsFile {
    std::string folder, name;
    std::string path() const { return folder + "/" + name; }
};

// The three files of a settings folder, in the toolkit's order
// (FXRegistry::readFromDir): every program's, the vendor's, this program's.
std::vector<SettingsFile> filesOf(const std::string& folder, const std::string& vendor, const std::string& program) {
    return {{folder, DESKTOP_FILE}, {folder, vendor + "/" + vendor}, {folder, vendor + "/" + program}};
}

// Whether the toolkit's open of PATH would succeed (it would, of a FIFO
// too, once a writer came): the file is there and may be read.
bool opens(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

bool anyOpens(const std::vector<SettingsFile>& files) {
    for (const SettingsFile& file : files)
        if (opens(file.path())) return true;
    return false;
}

// The toolkit's walk (FXRegistry::read): the first of FOXDIR, the system
// "foxrc" and one on PATH that has a file to read, then the user's .foxrc.
// The first returned folder is the system's (empty where there is none).
std::vector<std::vector<SettingsFile>> toolkitFolders(const std::string& vendor, const std::string& program) {
    std::string system;
    const char* foxdir = std::getenv("FOXDIR");
    if (foxdir && *foxdir && anyOpens(filesOf(foxdir, vendor, program))) system = foxdir;
    for (const FXString& path : {FXString(SYSTEM_SETTINGS_PATH), FXSystem::getExecPath()}) {
        if (!system.empty()) break;
        const FXString found = FXPath::search(path, SYSTEM_SETTINGS_FOLDER);
        if (!found.empty() && anyOpens(filesOf(found.text(), vendor, program))) system = found.text();
    }
    const std::string user = std::string(FXSystem::getHomeDirectory().text()) + "/" + USER_SETTINGS_FOLDER;
    return {system.empty() ? std::vector<SettingsFile>{} : filesOf(system, vendor, program),
            filesOf(user, vendor, program)};
}

// Why the file at PATH, as it stands (links followed), may not be read;
// false for a regular file of a sane size, or none at all.
bool unfit(const struct stat& status, const std::string& path, SkippedSettingsFile& skipped) {
    skipped = {path, SettingsFileFault::NOT_A_FILE, static_cast<long long>(status.st_size)};
    if (S_ISFIFO(status.st_mode)) skipped.fault = SettingsFileFault::FIFO;
    else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) skipped.fault = SettingsFileFault::DEVICE;
    else if (S_ISDIR(status.st_mode)) skipped.fault = SettingsFileFault::DIRECTORY;
    else if (!S_ISREG(status.st_mode)) skipped.fault = SettingsFileFault::NOT_A_FILE;
    else if (status.st_size > MAX_SETTINGS_FILE_BYTES) skipped.fault = SettingsFileFault::TOO_LARGE;
    else return false;
    return true;
}

// The file's bytes, read from a descriptor that is checked again once open
// (the file may have changed since it was looked at); false to skip it.
bool readFit(const std::string& path, std::string& bytes, SkippedSettingsFile& skipped) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    bool fit = fstat(fd, &status) == 0 && !unfit(status, path, skipped);
    char chunk[COPY_CHUNK];
    for (ssize_t got; fit && (got = read(fd, chunk, sizeof chunk)) != 0;) {
        if (got < 0) fit = false;
        else bytes.append(chunk, static_cast<size_t>(got));
        if (bytes.size() > static_cast<size_t>(MAX_SETTINGS_FILE_BYTES)) {
            skipped = {path, SettingsFileFault::TOO_LARGE, static_cast<long long>(bytes.size())};
            fit = false;
        }
    }
    close(fd);
    return fit;
}

// Writes a copy into the private folder, which only this user can enter.
bool writeFile(const std::string& path, const std::string& bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return close(fd) == 0 && written;
}

// Removes the private folder and everything in it.
void removeTree(const std::string& path) {
    if (DIR* folder = opendir(path.c_str())) {
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            const std::string inside = path + "/" + name;
            struct stat status {};
            if (lstat(inside.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) removeTree(inside);
            else unlink(inside.c_str());
        }
        closedir(folder);
    }
    rmdir(path.c_str());
}

/// An environment variable as it was, to be put back.
struct SavedVariable {
    const char* name;
    bool set;
    std::string value;
    explicit SavedVariable(const char* name) : name(name) {
        const char* was = std::getenv(name);
        set = was != nullptr;
        if (set) value = was;
    }
    void restore() const {
        if (set) setenv(name, value.c_str(), 1);
        else unsetenv(name);
    }
};

// The toolkit's init with environment variable NAME set to VALUE meanwhile,
// and to what it was after.
void initWith(FXApp& application, int& argc, char* argv[], const char* name, const std::string& value) {
    const SavedVariable saved(name);
    setenv(name, value.c_str(), 1);
    application.init(argc, argv, false);
    saved.restore();
}

// A private folder for the copies, in TMPDIR or /tmp; empty where none can be made.
std::string privateFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string made = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/plimo-settings-XXXXXX";
    return mkdtemp(&made[0]) ? made : "";
}

// The good files of FOLDER copied into INTO (made, with the vendor's folder
// in it); the bad ones and those that would not copy named in READING.
void copyGood(const std::vector<SettingsFile>& folder, const std::string& into, const std::string& vendor,
              SettingsReading& reading) {
    mkdir(into.c_str(), 0700);
    mkdir((into + "/" + vendor).c_str(), 0700);
    for (const SettingsFile& file : folder) {
        if (!opens(file.path())) continue;
        std::string bytes;
        SkippedSettingsFile skipped{file.path(), SettingsFileFault::UNREADABLE, 0};
        const std::string copy = into + "/" + file.name;
        if (readFit(file.path(), bytes, skipped) && writeFile(copy, bytes)) reading.shownAs.push_back({copy, file.path()});
        else reading.skipped.push_back(skipped);
    }
}

}  // namespace

// Only a bad file makes the walk lay out copies; a start with good files
// goes as it always did.
SettingsReading initToolkit(FXApp& application, int& argc, char* argv[]) {
    const std::string vendor = application.getVendorName().text(), program = application.getAppName().text();
    const auto folders = toolkitFolders(vendor, program);
    SettingsReading reading;
    for (const auto& folder : folders) {
        for (const SettingsFile& file : folder) {
            struct stat status {};
            SkippedSettingsFile skipped;
            if (stat(file.path().c_str(), &status) == 0 && unfit(status, file.path(), skipped))
                reading.skipped.push_back(skipped);
        }
    }
    if (reading.skipped.empty()) {
        application.init(argc, argv, false);
        return reading;
    }
    const std::string made = privateFolder();
    if (made.empty()) {
        // No copies: the user's files are left out whole (HOME under a file,
        // which cannot be a folder); the system's, root's to mend, are read
        // as always. Each user's file is named, the bad ones with their fault.
        reading.skipped.clear();
        for (const SettingsFile& file : folders[1]) {
            struct stat status {};
            SkippedSettingsFile skipped{file.path(), SettingsFileFault::UNREADABLE, 0};
            if (stat(file.path().c_str(), &status) != 0) continue;
            if (unfit(status, file.path(), skipped) || opens(file.path())) reading.skipped.push_back(skipped);
        }
        initWith(application, argc, argv, "HOME", "/dev/null");
        return reading;
    }
    reading.skipped.clear();
    // The system's folder as FOXDIR, its Desktop there even if empty so that
    // the toolkit looks no further; the user's .foxrc under HOME.
    const std::string system = made + "/system", home = made + "/home";
    mkdir(home.c_str(), 0700);
    copyGood(folders[0], system, vendor, reading);
    if (access((system + "/" + DESKTOP_FILE).c_str(), F_OK) != 0) writeFile(system + "/" + DESKTOP_FILE, "");
    copyGood(folders[1], home + "/" + USER_SETTINGS_FOLDER, vendor, reading);
    {
        const SavedVariable foxdir("FOXDIR");
        setenv("FOXDIR", system.c_str(), 1);
        initWith(application, argc, argv, "HOME", home);
        foxdir.restore();
    }
    removeTree(made);
    return reading;
}
