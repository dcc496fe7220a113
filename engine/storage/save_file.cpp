// The save file: parse and write `key=value` lines, locked read-modify-write, atomic replace.
#include "engine/storage/save_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "engine/core/log.h"
#include "engine/storage/file_io.h"

namespace engine {

namespace {

// Reads and writes a small store of integer values kept as text, holding a parsed copy in memory.
// Lookups go through Refresh, which compares the file's identity on disk with the one last loaded
// and parses again only when they differ. Save takes a lock, forces a fresh read, merges one
// value, replaces the file and then adopts the merged map as the copy. The const readers share
// that copy through mutable members, so even a lookup can change values_, loaded_ and read_.
constexpr std::string_view kHeader = "# firewall-defence save file\n";

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Holds an exclusive lock on "<path>.lock" for one read-modify-write of the save file.
class FileLock {
  public:
    // The lock sits on a separate file because each Save puts a new inode at the save path; a lock
    // on the save file itself would stay with the replaced inode and exclude nobody.
    explicit FileLock(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        // flock blocks until the other holder lets go. A signal can interrupt the wait, which is
        // no failure, so it is retried.
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            // errno is kept before close, which may overwrite it.
            error_ = errno;
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return fd_ >= 0; }
    int error() const { return error_; }

  private:
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace

// Two missing files compare equal, so an absent save is not loaded again on each lookup. The
// change time also catches an edit of the same size whose modification time was put back.
bool SaveFile::Identity::operator==(const Identity& o) const {
    return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
           SameTime(modified, o.modified) && SameTime(changed, o.changed);
}

SaveFile::SaveFile(std::string path) : path_(std::move(path)) {}

bool SaveFile::Stat(Identity* identity, std::string* error) const {
    *identity = Identity{};
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) {
        // A missing file is a normal result: success, with exists left false.
        if (errno == ENOENT) return true;
        *error = std::strerror(errno);
        return false;
    }
    identity->exists = true;
    identity->device = st.st_dev;
    identity->inode = st.st_ino;
    identity->size = st.st_size;
    identity->modified = st.st_mtim;
    identity->changed = st.st_ctim;
    return true;
}

bool SaveFile::Refresh(bool force) const {
    Identity now;
    std::string error;
    // The identity is taken before the content is read. If the file is replaced in between,
    // loaded_ holds the older identity, so the next Refresh sees a difference and reads again.
    if (!Stat(&now, &error)) {
        Log::Warning("save file '" + path_ + "': " + error);
        values_.clear();
        read_ = false;
        return false;
    }
    if (read_ && !force && now == loaded_) return true;
    values_.clear();
    if (now.exists) {
        const std::optional<std::string> text = ReadFile(path_, &error);
        if (!text) {
            Log::Warning("save file: " + error);
            read_ = false;
            return false;
        }
        Parse(*text);
    }
    loaded_ = now;
    read_ = true;
    return true;
}

void SaveFile::Parse(std::string_view text) const {
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        const std::size_t eq = line.rfind('=');
        int value = 0;
        // Needs at least one character on both sides of the '='. For "a=b=5", eq is 3, giving key
        // "a=b" and value 5; "=5" and "a=" are rejected.
        bool ok = eq != std::string_view::npos && eq > 0 && eq + 1 < line.size();
        if (ok) {
            const char* first = line.data() + eq + 1;
            const char* last = line.data() + line.size();
            const auto [ptr, ec] = std::from_chars(first, last, value);
            // The number must fill the rest of the line: "12x" stops early, "+5" and " 5" do not
            // parse, and a value too large for int sets ec.
            ok = ec == std::errc() && ptr == last;
        }
        if (!ok) {
            // The line itself is not logged: it is outside input of any length.
            Log::Warning("save file '" + path_ + "': line " + std::to_string(lineNumber) +
                         " is malformed, ignored");
            continue;
        }
        // When a key occurs twice, the later line wins.
        values_.insert_or_assign(std::string(line.substr(0, eq)), value);
    }
}

bool SaveFile::KeyExists(std::string_view key) const {
    // The result can be ignored: after a failed refresh the map is empty, so the key counts as
    // absent.
    Refresh(false);
    return values_.find(key) != values_.end();
}

int SaveFile::Load(std::string_view key, int defaultValue) const {
    Refresh(false);
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool SaveFile::Save(std::string_view key, int value) {
    const std::string keyText(key);
    // These keys would not survive a round trip: Parse rejects an empty key, skips a '#' line as a
    // comment, and a line break would split the entry.
    if (key.empty() || key.front() == '#' || key.find_first_of("\r\n") != std::string::npos) {
        Log::Warning("save file '" + path_ + "': cannot save key '" + keyText +
                     "': a key may not be empty, start with '#' or hold a line break");
        return false;
    }
    // Held until the function returns, so the read, the write and the final Stat form one step for
    // other savers.
    const FileLock lock(path_ + ".lock");
    if (!lock.locked()) {
        Log::Warning("save file '" + path_ + "': cannot save key '" + keyText +
                     "': cannot lock: " + std::strerror(lock.error()));
        return false;
    }
    // Another copy of the game may have saved since this one last read: start from the disk.
    // A file that exists but cannot be read is never overwritten with a near-empty one.
    if (!Refresh(true)) {
        Log::Warning("save file '" + path_ + "': cannot save key '" + keyText +
                     "': the current file cannot be read");
        return false;
    }
    // Work on a copy, so that a failed write leaves values_ matching what is still on disk.
    std::map<std::string, int, std::less<>> next = values_;
    next.insert_or_assign(keyText, value);

    std::string text(kHeader);
    for (const auto& [k, v] : next) {
        text += k;
        text += '=';
        text += std::to_string(v);
        text += '\n';
    }
    std::string error;
    if (!WriteFileAtomic(path_, text, &error)) {
        Log::Warning("save file: cannot save key '" + keyText + "': " + error);
        return false;
    }
    values_ = std::move(next);
    Identity written;
    // Records the identity of the file just written, still under the lock, so the next lookup need
    // not parse it. If Stat fails, read_ turns false and the next Refresh loads from disk.
    read_ = Stat(&written, &error);
    loaded_ = written;
    return true;
}

}  // namespace engine
