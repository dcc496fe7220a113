// Backups of replaced records: the progress comparison, the names, the write and the pruning.
#include "game/progress/save_backups.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/file_io.h"
#include "engine/storage/folder_files.h"
#include "engine/storage/paths.h"
#include "engine/storage/write_order.h"
#include "game/progress/save_string.h"

namespace {

// Before a record is replaced, the old and new save texts are parsed and compared; if progress
// would be lost, the old record is written under a name made of time, reason and, if needed, a
// number. The same name format is parsed again to recognise backups, so that pruning deletes
// nothing else in the folder. The reasons stand in the order of SaveBackupReason, whose value is
// the index here.
constexpr std::array<std::string_view, 4> kReasonNames{"cloud-won", "local-won", "reset", "import"};
constexpr size_t kStampLength = 15;  // YYYYMMDD-HHMMSS

// What a replacement can lose: the stamp and the play time move on with every save.
SaveRecord ProgressOf(SaveRecord r) {
    // With both fields zeroed, plain record equality compares only the progress.
    r.stamp = 0;
    r.totalPlaytime = 0;
    return r;
}

bool AllDigits(std::string_view s) {
    // The empty text is refused explicitly, because all_of is true for an empty range.
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The stamp part of a backup's name and its sequence number (1 without "-<n>"); false when the
// name is not a backup's.
bool SplitBackupName(std::string_view name, std::string_view& stamp, uint64_t& sequence) {
    constexpr std::string_view kExt = ".txt";
    // At least 15 + 1 + 4 = 20 characters, which keeps the fixed positions read below inside the
    // name.
    if (name.size() < kStampLength + 1 + kExt.size() || !name.ends_with(kExt)) return false;
    stamp = name.substr(0, kStampLength);
    if (!AllDigits(stamp.substr(0, 8)) || stamp[8] != '-' || !AllDigits(stamp.substr(9)))
        return false;
    if (name[kStampLength] != '-') return false;
    std::string_view rest = name.substr(kStampLength + 1);
    rest.remove_suffix(kExt.size());
    for (std::string_view reason : kReasonNames) {
        if (!rest.starts_with(reason)) continue;
        // For the rest "reset-12" the tail is "-12" and the sequence becomes 12.
        const std::string_view tail = rest.substr(reason.size());
        if (tail.empty()) {
            sequence = 1;
            return true;
        }
        const std::string_view digits = tail.substr(1);
        // At most nine digits keep stoull from throwing on overflow, and refusing a leading zero
        // leaves one spelling for each number.
        if (tail[0] != '-' || !AllDigits(digits) || digits.size() > 9 || digits[0] == '0') continue;
        sequence = std::stoull(std::string(digits));
        // The first backup of a second carries no number, so "-1" is not a name this code writes.
        return sequence >= 2;
    }
    return false;
}

// YYYYMMDD-HHMMSS of the save clock's now: the player's own clock, as the save's stamp.
std::string StampNow() {
    std::string digits;
    for (char c : SaveStampText(SaveStampNow()))
        if (c >= '0' && c <= '9') digits += c;
    // The text "YYYY-MM-DD HH:MM:SS" leaves 14 digits, the first eight being the day.
    return digits.substr(0, 8) + "-" + digits.substr(8);
}

// Keeps the newest kKeptSaveBackups backups in the order they were written, never the one just
// written; other files stay.
void Prune(const std::string& folder, const std::vector<std::string>& names,
           const std::string& written) {
    std::vector<std::string> backups;
    for (const std::string& name : names)
        if (IsSaveBackupName(name)) backups.push_back(name);
    engine::PruneOldestWritten(folder, backups, written, kKeptSaveBackups, {}, "save backup");
}

}  // namespace

std::string_view SaveBackupReasonName(SaveBackupReason reason) {
    return kReasonNames[size_t(reason)];
}

bool ReplacementLosesProgress(std::string_view replaced, std::string_view replacement) {
    SaveRecord old;
    if (replaced.empty() || !ParseSaveString(replaced, old)) return false;
    SaveRecord next;
    if (replacement.empty() || !ParseSaveString(replacement, next)) next = SaveRecord{};
    const SaveRecord progress = ProgressOf(old);
    // A new game has nothing to lose, and equal progress survives in the replacement.
    return progress != SaveRecord{} && progress != ProgressOf(next);
}

bool IsSaveBackupName(std::string_view name) {
    std::string_view stamp;
    uint64_t sequence = 0;
    return SplitBackupName(name, stamp, sequence);
}

SaveBackup BackUpReplacedSave(const std::string& dataDir, std::string_view replaced,
                              std::string_view replacement, SaveBackupReason reason) {
    SaveBackup result;
    if (!ReplacementLosesProgress(replaced, replacement)) return result;
    result.needed = true;
    SaveRecord record;
    ParseSaveString(replaced, record);
    // The game's own text of the record: what --import-save reads back, extra sections dropped.
    const std::string text = FormatSaveString(record);

    const std::string folder = dataDir + "/" + kSaveBackupFolder;
    if (!engine::EnsureDir(folder, &result.error)) return result;
    auto names = engine::ListRegularFiles(folder, &result.error);
    if (!names) return result;
    const std::string base = StampNow() + "-" + std::string(SaveBackupReasonName(reason));
    std::string name = base + ".txt";
    for (int n = 2; std::find(names->begin(), names->end(), name) != names->end(); ++n)
        name = base + "-" + std::to_string(n) + ".txt";
    const std::string path = folder + "/" + name;
    if (!engine::WriteFileAtomic(path, text, &result.error)) return result;
    result.path = path;
    names->push_back(name);
    Prune(folder, *names, name);
    return result;
}
