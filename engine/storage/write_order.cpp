// The write-order list: one name a line, oldest first.
#include "engine/storage/write_order.h"

#include <algorithm>
#include <sstream>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/storage/file_io.h"
#include "engine/storage/folder_files.h"

namespace engine {

namespace {

// A list of a few dozen names; anything far larger is not ours.
constexpr std::size_t kMaxListBytes = 1u << 20;

// When ReadFile gives no text the result is an empty list, not an error: every name then counts as
// unlisted and the order falls back to the names themselves.
std::vector<std::string> ReadList(const std::string& dir) {
    std::vector<std::string> listed;
    const auto text = ReadFile(dir + "/" + kWriteOrderName, nullptr, kMaxListBytes);
    if (!text) return listed;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) listed.push_back(line);
    return listed;
}

}  // namespace

std::vector<std::string> OldestWrittenFirst(const std::string& dir, std::vector<std::string> names,
                                            const std::string& written) {
    std::unordered_map<std::string, std::size_t> position;
    const std::vector<std::string> listed = ReadList(dir);
    // A name listed twice keeps its later position, because the second assignment overwrites the
    // first.
    for (std::size_t i = 0; i < listed.size(); ++i) position[listed[i]] = i;
    auto rank = [&](const std::string& name) {
        // Unlisted first (0), then by the list (1 + position), the file just written last.
        if (name == written) return listed.size() + 1;
        // With a, b and c listed, they rank 1, 2 and 3, an unlisted name 0 and the written one 4,
        // so no two groups overlap.
        const auto it = position.find(name);
        return it == position.end() ? std::size_t(0) : it->second + 1;
    };
    // Unlisted names all share rank 0 and std::sort is not stable, so the comparison by name is
    // what makes their order repeatable.
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        const std::size_t ra = rank(a), rb = rank(b);
        return ra != rb ? ra < rb : a < b;
    });
    return names;
}

bool KeepWriteOrder(const std::string& dir, const std::vector<std::string>& oldestFirst,
                    std::string* error) {
    std::string text;
    // ReadList splits at the line break, so a name must not contain one.
    for (const std::string& name : oldestFirst) text += name + "\n";
    return WriteFileAtomic(dir + "/" + kWriteOrderName, text, error);
}

std::vector<std::string> PruneOldestWritten(const std::string& dir,
                                            const std::vector<std::string>& names,
                                            const std::string& written, std::size_t keep,
                                            const std::vector<std::string>& spared,
                                            const std::string& what) {
    const std::vector<std::string> order = OldestWrittenFirst(dir, names, written);
    std::vector<std::string> removed;
    std::vector<std::string> left;
    // The newest `keep` stay; of the older ones, the spared and the one just written stay too.
    const std::size_t older = order.size() > keep ? order.size() - keep : 0;
    // With five names and `keep` 2, `older` is 3: indexes 0 to 2 may go, 3 and 4 stay. A spared
    // name among the older ones is kept in addition, so more than `keep` can remain.
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::string& name = order[i];
        const bool stays = i >= older || name == written ||
                           std::find(spared.begin(), spared.end(), name) != spared.end();
        std::string error;
        if (!stays && RemoveFile(dir + "/" + name, &error)) {
            removed.push_back(name);
            continue;
        }
        if (!stays) Log::Warning("An old " + what + " could not be removed: " + error);
        // Filled in sorted order, so `left` is already oldest first. A file that could not be
        // removed keeps its place and is a candidate again next time.
        left.push_back(name);
    }
    std::string error;
    // Built from `left` alone, so a listed name that was not in `names` drops out of the list. A
    // failure here does not undo the removals, which are still returned.
    if (!KeepWriteOrder(dir, left, &error))
        Log::Warning("The order of the " + what + "s written could not be kept: " + error);
    return removed;
}

}  // namespace engine
