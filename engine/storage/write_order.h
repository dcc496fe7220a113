// The order in which the game wrote the files of a folder it keeps (backups, replays), held in a
// small list beside them: pruning by that order never trusts a clock that may have stepped back.
#pragma once

#include <string>
#include <vector>

namespace engine {

// The list's name inside the folder; it is no file of the kinds that are pruned.
inline constexpr const char* kWriteOrderName = ".write-order";

// `names` oldest written first: names the list does not hold (written before it was kept)
// first, by name; then those it holds, in its order; `written`, the file just written, last.
std::vector<std::string> OldestWrittenFirst(const std::string& dir, std::vector<std::string> names,
                                            const std::string& written);

// Replaces the list with `oldestFirst` (atomically). False with `error` set when it cannot be
// written; the files themselves are untouched.
bool KeepWriteOrder(const std::string& dir, const std::vector<std::string>& oldestFirst,
                    std::string* error);

// Removes all but the newest `keep` of `names`, never `written` nor a name in `spared`, and
// keeps the list of what is left. Returns the names removed; a file that could
// not be removed is logged with `what` and stays.
std::vector<std::string> PruneOldestWritten(const std::string& dir,
                                            const std::vector<std::string>& names,
                                            const std::string& written, std::size_t keep,
                                            const std::vector<std::string>& spared,
                                            const std::string& what);

}  // namespace engine
