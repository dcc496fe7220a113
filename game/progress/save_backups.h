// The copies kept of records the game replaces: before a load takes the other copy, a reset or
// an import overwrites a record that holds progress, that record goes to <data>/backups, in the
// text --import-save reads, so no progress is lost without a way back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class SaveBackupReason : uint8_t { CloudWon, LocalWon, Reset, Import };

// "cloud-won", "local-won", "reset", "import": the last part of the backup's name.
std::string_view SaveBackupReasonName(SaveBackupReason reason);

inline constexpr std::size_t kKeptSaveBackups = 20;
inline constexpr const char* kSaveBackupFolder = "backups";

// Whether replacing `replaced` by `replacement` loses progress: `replaced` is a valid save
// whose progress (everything but its stamp and play time) is not a new game's and differs from
// the replacement's. An empty or invalid replacement counts as a new game.
bool ReplacementLosesProgress(std::string_view replaced, std::string_view replacement);

// <YYYYMMDD-HHMMSS>-<reason>.txt, with -<n> before ".txt" when that second already has one.
bool IsSaveBackupName(std::string_view name);

struct SaveBackup {
    bool needed = false;  // the replacement loses progress, so a backup was attempted
    std::string path;     // the file written; "" when none was
    std::string error;    // why it could not be written; "" when it was or was not needed
};

// When the replacement loses progress: writes `replaced`, in the game's own save text, to
// <dataDir>/backups/<local time of now>-<reason>.txt (atomically) and keeps only the newest
// kKeptSaveBackups backups there. Never throws; a failure is returned, not logged.
SaveBackup BackUpReplacedSave(const std::string& dataDir, std::string_view replaced,
                              std::string_view replacement, SaveBackupReason reason);
