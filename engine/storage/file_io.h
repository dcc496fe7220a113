// Whole-file reads and crash-safe whole-file writes, shared by the save file and save export.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Files the game reads are small; anything larger is refused rather than loaded.
inline constexpr std::size_t kMaxReadFileBytes = 16u << 20;

// Replaces the file at `path` with `contents` so that a crash, a kill or a power cut leaves
// either the old file or the new one: a temp file in the same folder is written and fsynced,
// renamed over the old one, and then the folder is fsynced. On failure the old file is
// untouched, no temp file is left and `error` (if given) names the path and the reason.
bool WriteFileAtomic(const std::string& path, std::string_view contents, std::string* error);

// The whole file, or nullopt with `error` set when it is missing, unreadable, not a regular
// file, or longer than `maxBytes`.
std::optional<std::string> ReadFile(const std::string& path, std::string* error,
                                    std::size_t maxBytes = kMaxReadFileBytes);

}  // namespace engine
