// Export and import of the local save string, validated by the same reader as the game's loader.
#include "app/save_commands.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/storage/file_io.h"
#include "engine/storage/folder_lock.h"
#include "engine/storage/paths.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/store_recovery.h"
#include "game/progress/save_backups.h"
#include "game/progress/save_string.h"

namespace app {

namespace {

constexpr const char* kSaveKey = "SaveString";
// A save string is a few hundred bytes; anything near this is not one.
constexpr std::size_t kMaxSaveFileBytes = kMaxImportedSaveBytes;
// No value the game writes comes near this.
constexpr std::size_t kMaxValueBytes = 1u << 10;

int Fail(const std::string& message) {
    std::fprintf(stderr, "firewall-defence: %s\n", message.c_str());
    return 1;
}

std::string StorePath(const std::string& dataDir) {
    return dataDir + "/preferences.db";
}

std::string_view TrimSpace(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

std::string RealPath(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Why an export may not write `file`, or "" when it may: only a new file or an existing
// regular one, never a link, a device, a FIFO, nor anything inside the data folder.
std::string RefuseTarget(const std::string& dataDir, const std::string& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) return file + " is a symbolic link; give the file itself";
        if (S_ISDIR(st.st_mode)) return file + " is a folder; give a file name";
        if (!S_ISREG(st.st_mode)) return file + " is not a regular file (a device or a FIFO)";
    }
    const std::string folder = RealPath(FolderOf(file));
    const std::string data = RealPath(dataDir);
    if (!folder.empty() && !data.empty() &&
        (folder == data || folder.starts_with(data == "/" ? data : data + "/")))
        return file + " is inside the data folder " + dataDir + "; export to a file elsewhere";
    return {};
}

// Why the text is refused before it is parsed, or "": a control byte anywhere (the game never
// writes one), or a value longer than kMaxValueBytes.
std::string RefuseText(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) return "a control byte at byte " + std::to_string(i);
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '|' && text[i] != '%') continue;
        if (i - start > kMaxValueBytes)
            return "a value of " + std::to_string(i - start) + " bytes at byte " +
                   std::to_string(start) + ", longer than " + std::to_string(kMaxValueBytes);
        start = i + 1;
    }
    return {};
}

}  // namespace

std::string CheckImportedSave(std::string_view contents, std::string* stored) {
    const std::string_view text = TrimSpace(contents);
    if (text.empty()) return "is empty, not a save string";
    SaveRecord record;
    std::string why = RefuseText(text);
    if (!why.empty()) return "is not a valid save (" + why + ")";
    if (!ParseSaveString(text, record, &why))
        return "is not a valid save (" + engine::Log::Printable(why) + ")";
    // What is stored is the game's own text of what was read: extra sections are dropped.
    // Stamped now, so that the next load takes it over an older cloud copy.
    record.stamp = SaveStampNow();
    *stored = FormatSaveString(record);
    return {};
}

int ExportSave(const std::string& dataDir, const std::string& file) {
    if (const std::string why = RefuseTarget(dataDir, file); !why.empty())
        return Fail("will not export: " + why);
    const std::string storePath = StorePath(dataDir);
    struct stat st {};
    if (::stat(storePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return Fail("no saved game to export: " + storePath + " does not exist");
    // Read-only: a backup must work on a read-only or full disk, and never change the store.
    // With no copy of the game running there, nothing changes the file while it is read, so
    // nothing is created beside it either (a shared-memory file would be, otherwise).
    const bool atRest = !engine::FolderLock::InUse(dataDir);
    engine::StoreOpening opening = engine::PreferenceStore::OpenChecked(storePath, true, atRest);
    if (!opening.store) {
        if (opening.status == engine::StoreStatus::Damaged)
            return Fail("the store is damaged, so its save cannot be read: " + opening.error);
        return Fail(opening.error);
    }
    const engine::StoreRead read = opening.store->Read(kSaveKey);
    if (read.status == engine::StoreStatus::Absent ||
        (read.status == engine::StoreStatus::Ok && read.value.empty()))
        return Fail("no saved game to export in " + storePath);
    if (read.status != engine::StoreStatus::Ok)
        return Fail("cannot read the save in " + storePath + ": " + read.reason);
    const std::string& text = read.value;

    SaveRecord record;
    std::string why;
    if (!ParseSaveString(text, record, &why))
        std::fprintf(stderr,
                     "firewall-defence: warning: the stored save is not valid (%s); exported "
                     "as it is\n",
                     engine::Log::Printable(why).c_str());
    std::string error;
    if (!engine::WriteFileAtomic(file, text, &error))
        return Fail("cannot write the save: " + error);
    std::printf("firewall-defence: exported the save to %s\n", file.c_str());
    return 0;
}

int ImportSave(const std::string& dataDir, const std::string& file) {
    std::string error;
    const auto contents = engine::ReadFile(file, &error, kMaxSaveFileBytes);
    if (!contents) return Fail("cannot read the save: " + error);
    std::string stored;
    const std::string why = CheckImportedSave(*contents, &stored);
    if (!why.empty()) return Fail(file + " " + why + "; nothing was changed");

    if (!engine::EnsureDir(dataDir, &error))
        return Fail("cannot use the data folder " + dataDir + ": " + error);
    engine::FolderLock lock;
    if (!lock.Acquire(dataDir, &error)) return Fail(error + "; nothing was changed");
    const std::string storePath = StorePath(dataDir);
    engine::StoreRecovery opened = engine::OpenStoreRecovering(storePath);
    if (!opened.store) return Fail(opened.error + "; nothing was changed");
    if (!opened.damagedPath.empty())
        std::fprintf(stderr, "firewall-defence: the damaged store was moved to %s\n",
                     opened.damagedPath.c_str());
    // The record the import replaces is kept first; a backup that fails stops nothing.
    const engine::StoreRead current = opened.store->Read(kSaveKey);
    if (current.status == engine::StoreStatus::Ok) {
        const SaveBackup backup =
            BackUpReplacedSave(dataDir, current.value, stored, SaveBackupReason::Import);
        if (!backup.path.empty())
            std::printf("firewall-defence: the save it replaces was kept in %s\n",
                        backup.path.c_str());
        else if (backup.needed)
            std::fprintf(stderr,
                         "firewall-defence: warning: the save it replaces could not be backed "
                         "up: %s\n",
                         backup.error.c_str());
    } else if (current.status != engine::StoreStatus::Absent) {
        std::fprintf(stderr,
                     "firewall-defence: warning: the save it replaces could not be read, so it "
                     "is not backed up: %s\n",
                     current.reason.c_str());
    }
    if (!opened.store->SetString(kSaveKey, stored))
        return Fail("cannot store the save in " + storePath + ": " +
                    opened.store->lastWriteError() + "; nothing was changed");
    std::printf("firewall-defence: imported the save from %s\n", file.c_str());
    return 0;
}

}  // namespace app
