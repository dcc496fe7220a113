// The key-value save file: one text file, many keys, integer values.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// File format, UTF-8 text, one entry a line:
//
//     # firewall-defence save file
//     bitcoin=1250
//
// `key=value`, split at the last '=' (so a key may hold '='), the value a decimal int with an
// optional '-'. Blank lines and lines starting with '#' are skipped; a trailing '\r' is
// allowed. Any other line is malformed: it is ignored with a log line and dropped at the next
// Save. A missing file holds no keys. Keys may not hold a line break, nor be empty.
//
// Every Save rewrites the whole file atomically (see WriteFileAtomic), under a lock on
// "<path>.lock", after re-reading it: two copies of the game saving different keys both keep
// their values. Reads use a copy in memory, re-read when the file on disk has been replaced.
class SaveFile {
  public:
    explicit SaveFile(std::string path);

    bool KeyExists(std::string_view key) const;
    int Load(std::string_view key, int defaultValue = 0) const;
    // False, with a log line naming the key and the reason, if the key is not valid or the
    // file cannot be written; the file then keeps its old contents.
    bool Save(std::string_view key, int value);

    const std::string& path() const { return path_; }

  private:
    // Which file the copy in memory was read from: every Save makes a new inode.
    struct Identity {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const Identity& o) const;
    };
    // False, with the reason in `error`, if the file exists but cannot be examined.
    bool Stat(Identity* identity, std::string* error) const;
    // Re-reads the file if it changed since the last read (always, if `force`). False if it
    // exists but cannot be read: the copy in memory is then empty.
    bool Refresh(bool force) const;
    void Parse(std::string_view text) const;

    std::string path_;
    mutable std::map<std::string, int, std::less<>> values_;
    mutable Identity loaded_;
    mutable bool read_ = false;
};

}  // namespace engine
