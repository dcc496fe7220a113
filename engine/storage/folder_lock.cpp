// flock(2) on a file in the data folder; the holder writes its pid there for the message.
#include "engine/storage/folder_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

namespace engine {

namespace {

// How long a refusal waits for a holder that has the lock but not yet written its pid.
constexpr int kHolderWaitMs = 1000;
constexpr int kHolderPollMs = 20;

// The pid written in the lock file when that process is alive, else 0.
long LivePid(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return 0;
    const long pid = std::strtol(buf, nullptr, 10);
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)) return 0;
    return pid;
}

// "1234 (firewall-defence)" of the pid written in the lock file, or "" when unknown. A holder
// that has just taken the lock writes its pid a moment later (the file may still be empty or
// name the last holder, now gone): waited for a while.
std::string Holder(int fd) {
    long pid = LivePid(fd);
    for (int waited = 0; pid == 0 && waited < kHolderWaitMs; waited += kHolderPollMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kHolderPollMs));
        pid = LivePid(fd);
    }
    if (pid <= 0) return {};
    std::string name;
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::getline(comm, name);
    return std::to_string(pid) + (name.empty() ? "" : " (" + name + ")");
}

}  // namespace

FolderLock::~FolderLock() {
    Release();
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool FolderLock::Acquire(const std::string& folder, std::string* error) {
    Release();
    const std::string path = folder + "/" + FILE_NAME;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        const int err = errno;
        struct stat st {};
        if (error && err == ELOOP && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            *error = "cannot lock the data folder '" + folder + "': its lock file '" + path +
                     "' is a symbolic link, which the game does not follow; remove the link";
        } else if (error) {
            *error = "cannot lock the data folder '" + folder + "': " + std::strerror(err);
        }
        return false;
    }
    // flock belongs to the open file, so a second lock in this process conflicts as well.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        if (error) {
            if (err == EWOULDBLOCK) {
                const std::string holder = Holder(fd);
                *error = "the data folder '" + folder + "' is in use by another copy of the game" +
                         (holder.empty() ? "" : " (process " + holder + ")") +
                         "; quit that copy first, or choose another folder with --data-dir";
            } else {
                *error = "cannot lock the data folder '" + folder + "': " + std::strerror(err);
            }
        }
        ::close(fd);
        return false;
    }
    // Written over the old text and then cut to length: the file is never empty meanwhile.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::pwrite(fd, pid.data(), pid.size(), 0) < 0 || ::ftruncate(fd, off_t(pid.size())) != 0) {
        // The lock holds all the same; only the holder's name in a refusal is lost.
    }
    fd_ = fd;
    return true;
}

bool FolderLock::InUse(const std::string& folder) {
    const std::string path = folder + "/" + FILE_NAME;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    // A shared lock conflicts only with a holder's exclusive one; it is dropped at once.
    int rc;
    while ((rc = ::flock(fd, LOCK_SH | LOCK_NB)) != 0 && errno == EINTR) {
    }
    const bool held = rc != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

void FolderLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // drops the lock
    fd_ = -1;
}

}  // namespace engine
