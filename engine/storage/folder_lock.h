// One running copy per data folder: an advisory lock on a file in the folder, which the
// kernel drops when the holder exits or dies.
#pragma once

#include <string>

namespace engine {

class FolderLock {
  public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock on "<folder>/firewall-defence.lock" without waiting. False when another
    // process (or another FolderLock in this one) holds it; `error` then names the folder and,
    // when known, the holding process.
    bool Acquire(const std::string& folder, std::string* error);
    bool held() const { return fd_ >= 0; }
    // Whether another process holds the folder's lock now (false when there is no lock file).
    static bool InUse(const std::string& folder);
    void Release();

    static constexpr const char* FILE_NAME = "firewall-defence.lock";

  private:
    int fd_ = -1;
};

}  // namespace engine
