// The copy of this machine's progress kept before linking: one file per link, stamped in UTC.
#include "game/services/link_backup.h"

#include <ctime>

#include "engine/storage/file_io.h"

std::string KeepProgressBeforeLink(const std::string& dataDir, const std::string& saveText,
                                   std::string* error) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string file = dataDir + "/progress-before-link-" + stamp + ".txt";
    if (!engine::WriteFileAtomic(file, saveText, error)) return {};
    return file;
}
