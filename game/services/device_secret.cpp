// The device file: three lines (server, player, token), written through a temporary file.
#include "game/services/device_secret.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

// Loads and stores the device's secret as three lines, and tests whether a secret would read back.
// Reading gives nothing when a line is missing, the server differs, the token is not 64 bytes or
// the player is not a positive whole number. Writing fills a new file beside the target and
// renames it over, so a failure up to the rename leaves the old file as it was. WriteDeviceSecret
// does not run IsKeepableSecret; that check belongs to the caller.
std::optional<DeviceSecret> ReadDeviceSecret(const std::string& path, const std::string& server) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    DeviceSecret s;
    std::string player;
    if (!std::getline(in, s.server) || !std::getline(in, player) || !std::getline(in, s.token))
        return std::nullopt;
    if (s.server != server || s.token.size() != 64) return std::nullopt;
    char* end = nullptr;
    s.player = std::strtoll(player.c_str(), &end, 10);
    // Turns down an empty line, trailing text such as "12x", and zero.
    if (end == player.c_str() || *end != '\0' || s.player <= 0) return std::nullopt;
    return s;
}

bool IsKeepableSecret(const DeviceSecret& secret) {
    if (secret.player <= 0 || secret.token.size() != 64) return false;
    for (const char c : secret.token)
        if (c <= ' ' || c >= 0x7f) return false;
    return true;
}

bool WriteDeviceSecret(const std::string& path, const DeviceSecret& secret, std::string* error) {
    const std::string temp = path + ".new";
    ::unlink(temp.c_str());
    // Created 0600 from the start: the secret is never readable by others, not even briefly.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    const std::string text =
        secret.server + "\n" + std::to_string(secret.player) + "\n" + secret.token + "\n";
    bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    // Sync and close run even after a failed write; the rename waits until the bytes are on disk.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        if (error) *error = std::strerror(errno);
        ::unlink(temp.c_str());
    }
    return ok;
}
