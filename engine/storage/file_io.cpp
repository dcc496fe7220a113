// POSIX implementation of the whole-file helpers: temp file, fsync, rename, fsync the folder.
#include "engine/storage/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

namespace {

void SetError(std::string* error, std::string_view what, const std::string& path, int err) {
    if (error) *error = std::string(what) + " '" + path + "': " + std::strerror(err);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(std::size_t(n));
    }
    return true;
}

bool FsyncRetry(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// A name no other writer uses: two copies of the game (other pids) or two threads of this one
// (the counter) never share a temp file.
std::string TempName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view contents, std::string* error) {
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = TempName(path);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        SetError(error, "cannot write", path, errno);
        return false;
    }
    if (!WriteAll(fd, contents) || !FsyncRetry(fd)) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        SetError(error, "cannot write", path, err);
        return false;
    }
    if (::close(fd) != 0 && errno != EINTR) {
        const int err = errno;
        ::unlink(temp.c_str());
        SetError(error, "cannot write", path, err);
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        SetError(error, "cannot replace", path, err);
        return false;
    }
    // The new file is in place now; a failed folder sync only weakens the guarantee against a
    // power cut, so it is logged rather than reported as a failed write.
    const std::string folder = FolderOf(path);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0 || !FsyncRetry(dirFd)) {
        Log::Warning("cannot sync folder '" + folder + "': " + std::strerror(errno));
    }
    if (dirFd >= 0) ::close(dirFd);
    return true;
}

std::optional<std::string> ReadFile(const std::string& path, std::string* error,
                                    std::size_t maxBytes) {
    // Non-blocking, so a FIFO in the way is refused instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        SetError(error, "cannot read", path, errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        SetError(error, "cannot read", path, errno);
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error) *error = "cannot read '" + path + "': not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    if (std::size_t(st.st_size) > maxBytes) {
        if (error) {
            *error =
                "cannot read '" + path + "': larger than " + std::to_string(maxBytes) + " bytes";
        }
        ::close(fd);
        return std::nullopt;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // The size is a hint: the file may grow or shrink while it is read.
    std::string data;
    data.resize(std::size_t(st.st_size));
    std::size_t used = 0;
    for (;;) {
        if (used == data.size()) {
            if (data.size() > maxBytes) break;
            data.resize(data.size() + 4096);
        }
        const ssize_t n = ::read(fd, data.data() + used, data.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, "cannot read", path, errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        used += std::size_t(n);
    }
    ::close(fd);
    if (used > maxBytes) {
        if (error) {
            *error =
                "cannot read '" + path + "': larger than " + std::to_string(maxBytes) + " bytes";
        }
        return std::nullopt;
    }
    data.resize(used);
    return data;
}

}  // namespace engine
