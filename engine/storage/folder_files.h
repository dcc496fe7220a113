// The files of one folder: listing them and removing one, for folders the game keeps itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The names of the regular files directly in `dir` (not links, folders or devices), in no
// particular order; nullopt with `error` set when the folder cannot be read.
std::optional<std::vector<std::string>> ListRegularFiles(const std::string& dir,
                                                         std::string* error);

// Removes the file at `path`; false with `error` set when it could not be removed.
bool RemoveFile(const std::string& path, std::string* error);

// Whether `name` is a temp file of WriteFileAtomic: "<name>.tmp-<pid>-<n>".
bool IsAtomicWriteTemp(const std::string& name);

// Removes the temp files of WriteFileAtomic (and only those) left in `dir` by a copy of the
// game that was killed while it wrote; call it only while holding the data folder's lock.
// Returns how many were removed; a folder that cannot be read removes none.
int RemoveOrphanTemps(const std::string& dir);

// The folder part of a path: "." when it has none.
std::string FolderOfPath(const std::string& path);

}  // namespace engine
