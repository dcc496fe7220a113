// Data and config folder lookup from the XDG variables, and recursive folder creation.
#include "engine/storage/paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Picks the data and config folders from the environment and creates folders on request. Both
// lookups go through XdgDir and touch no disk, so a caller runs EnsureDir on the result before
// using it.
constexpr const char* kAppFolder = "firewall-defence";

// Unset and empty variables look the same to callers.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string XdgDir(const char* variable, const char* homeRelative, const char* fallback,
                   bool* usedFallback = nullptr) {
    if (usedFallback) *usedFallback = false;
    const std::string xdg = Env(variable);
    // "/srv/d" gives "/srv/d/firewall-defence"; "srv/d" falls through to HOME.
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/" + kAppFolder;
    const std::string home = Env("HOME");
    if (!home.empty()) return home + "/" + homeRelative + "/" + kAppFolder;
    if (usedFallback) *usedFallback = true;
    return fallback;
}

bool IsDir(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeOne(const std::string& path, std::string* error) {
    // Creating first and checking afterwards lets two copies race: the loser gets EEXIST, finds a
    // folder and succeeds.
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    // Saved because the stat in IsDir may overwrite errno.
    const int err = errno;
    if (err == EEXIST && IsDir(path)) return true;
    if (error) {
        *error = "cannot create folder '" + path +
                 "': " + (err == EEXIST ? "a file is in the way" : std::strerror(err));
    }
    return false;
}

}  // namespace

std::string DefaultDataDir(bool* usedFallback) {
    return XdgDir("XDG_DATA_HOME", ".local/share", "./firewall-defence-data", usedFallback);
}

std::string DefaultConfigDir() {
    return XdgDir("XDG_CONFIG_HOME", ".config", "./firewall-defence-config");
}

bool EnsureDir(const std::string& path, std::string* error) {
    if (path.empty()) {
        if (error) *error = "cannot create folder: the path is empty";
        return false;
    }
    // Each parent in turn; a leading '/' and doubled separators give empty steps to skip.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        // "/a//b/c" makes "/a", skips the second slash, makes "/a//b", and leaves the whole path
        // to the last call.
        if (path[slash - 1] == '/') continue;
        if (!MakeOne(path.substr(0, slash), error)) return false;
    }
    return MakeOne(path, error);
}

}  // namespace engine
