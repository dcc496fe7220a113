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

// The folder part of a path: "." when it has none.
std::string FolderOfPath(const std::string& path);

}  // namespace engine
