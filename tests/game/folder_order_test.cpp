// The game's folders call only those below them: reads every #include under game/ and fails
// on one that reaches a folder above its own, apart from the listed call backs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// Lowest first; the README's layout section names the same order.
constexpr std::array<std::string_view, 7> kOrder{"services", "feedback", "progress", "economy",
                                                 "mission",  "ui",       "scenes"};

// Includes that reach upwards on purpose, as "file -> included header".
const std::set<std::string> kCallBacks{
    // The record's per-step research refresh and the abilities' start after a load.
    "game/progress/the_tower.cpp -> game/economy/ability_manager.h",
    "game/progress/the_tower.cpp -> game/economy/research_manager.h",
    "game/progress/the_tower_saving.cpp -> game/economy/ability_manager.h",
    "game/progress/the_tower_saving.cpp -> game/economy/research_manager.h",
};

int Rank(std::string_view folder) {
    const auto it = std::find(kOrder.begin(), kOrder.end(), folder);
    return it == kOrder.end() ? -1 : int(it - kOrder.begin());
}

// "game/<folder>/..." -> folder; empty for anything else.
std::string_view FolderOf(std::string_view path) {
    if (!path.starts_with("game/")) return {};
    path.remove_prefix(5);
    const size_t slash = path.find('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

}  // namespace

TEST(FolderOrder, EveryGameFolderIsKnown) {
    const fs::path game = fs::path(FD_SOURCE_DIR) / "game";
    ASSERT_TRUE(fs::is_directory(game));
    for (const auto& entry : fs::directory_iterator(game)) {
        if (!entry.is_directory()) continue;
        EXPECT_GE(Rank(entry.path().filename().string()), 0)
            << entry.path().filename() << " has no place in the folders' order";
    }
}

TEST(FolderOrder, NoGameFolderIncludesOneAboveIt) {
    const fs::path root(FD_SOURCE_DIR);
    std::set<std::string> usedCallBacks;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "game")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++files;
        const std::string file = fs::relative(entry.path(), root).generic_string();
        const int from = Rank(FolderOf(file));
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            constexpr std::string_view kInclude = "#include \"";
            if (!line.starts_with(kInclude)) continue;
            const size_t end = line.find('"', kInclude.size());
            if (end == std::string::npos) continue;
            const std::string header = line.substr(kInclude.size(), end - kInclude.size());
            const int to = Rank(FolderOf(header));
            if (to <= from) continue;
            const std::string edge = file + " -> " + header;
            if (kCallBacks.count(edge)) {
                usedCallBacks.insert(edge);
                continue;
            }
            ADD_FAILURE() << edge << ": " << FolderOf(file) << " is below " << FolderOf(header);
        }
    }
    EXPECT_GT(files, 0);
    // A call back that is gone comes off the list, so the list stays true.
    for (const std::string& edge : kCallBacks)
        EXPECT_TRUE(usedCallBacks.count(edge)) << "listed but no longer included: " << edge;
}
