// The copy of this machine's progress kept before it is linked to another player.
#pragma once

#include <string>

// Writes `saveText` to <dataDir>/progress-before-link-<UTC stamp>.txt and returns that path;
// "" with `error` set when it could not be written.
std::string KeepProgressBeforeLink(const std::string& dataDir, const std::string& saveText,
                                   std::string* error);
