// --export-save and --import-save: back up or move the local save string of a data folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// Writes the save string stored in <dataDir>/preferences.db to `file` (atomically). Returns the
// exit status: 0, or 1 with a message on stderr naming what is wrong.
int ExportSave(const std::string& dataDir, const std::string& file);

// Reads `file`, checks it whole by the loader's rules and only then replaces the stored local
// save string (one atomic write), stamped with the time of the import so that the next load
// prefers it to an older cloud copy. A stored record with other progress is first kept in
// <dataDir>/backups (its path printed on stdout); a backup that fails is a warning on stderr
// and the import goes on. Returns 0, or 1 with nothing changed.
int ImportSave(const std::string& dataDir, const std::string& file);

// The import's check of a file's text: "" with the text to store in `stored` (the game's own
// form of the record, stamped now), else why it is refused ("is not a valid save (...)").
// A save file is at most kMaxImportedSaveBytes.
std::string CheckImportedSave(std::string_view contents, std::string* stored);
inline constexpr std::size_t kMaxImportedSaveBytes = 1u << 20;

}  // namespace app
