// Settings: the defaults table, the settings file's overrides, and what the reader refuses.
#include "game/services/settings.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "tests/game/services/temp_folder.h"

// These tests read the settings table through Settings::Table() and its member pointers, so a new
// entry is checked without being named here. The first compares a default-built Settings with the
// table; the others hand Settings::Load a folder, in which it looks for settings.ini, and compare
// the result field by field. They cover a folder with no file, a file that sets every key, and
// files with one bad line each. The last test also reads the process-wide engine::Log, so its
// state has to be cleared and restored around the loads.
TEST(Settings, DefaultsComeFromTheOneTable) {
    const Settings s;
    std::set<std::string> keys, identifiers;
    for (const Settings::Entry& e : Settings::Table()) {
        EXPECT_EQ(s.*e.field, e.defaultValue) << e.key;
        // insert().second is false when the key is already in the set.
        EXPECT_TRUE(keys.insert(std::string(e.key)).second) << "duplicate key " << e.key;
        if (e.kind == Settings::Kind::Link) {
            // The games server is the one link that is optional.
            EXPECT_TRUE(Settings::IsWebLink(s.*e.field) || e.key == "games_service_url") << e.key;
        } else {
            EXPECT_TRUE(identifiers.insert(s.*e.field).second) << "duplicate id " << e.key;
        }
    }
    // The advert game id, 15 achievements and the leaderboard, all distinct; two links and
    // the games server.
    EXPECT_EQ(identifiers.size(), 17u);
    // 17 identifiers and 3 links make 20. A new identifier changes both counts, a new link only
    // this one.
    EXPECT_EQ(Settings::Table().size(), 20u);
}

TEST(Settings, MissingFileOrFolderKeepsTheDefaults) {
    const TempFolder folder;
    const Settings defaults;
    // An existing but empty folder, one that was never created (Path() only joins the name), and
    // an empty path.
    for (const std::string& dir : {folder.Path(), folder.Path("absent"), std::string()}) {
        const Settings loaded = Settings::Load(dir);
        for (const Settings::Entry& e : Settings::Table()) {
            EXPECT_EQ(loaded.*e.field, defaults.*e.field) << dir << " " << e.key;
        }
    }
}

TEST(Settings, FileOverridesEveryKey) {
    const TempFolder folder;
    // A byte-order mark, CRLF endings, comments, blanks and spaces around '=' are all fine.
    std::string text = "\xEF\xBB\xBF# studio settings\r\n\r\n";
    // Each value is built from its own key, so a value that lands in the wrong field shows up:
    // adGameId must come back as "custom.adGameId".
    for (const Settings::Entry& e : Settings::Table()) {
        const std::string value = e.kind == Settings::Kind::Link
                                      ? "https://studio.example/" + std::string(e.key)
                                      : "custom." + std::string(e.key);
        text += "  " + std::string(e.key) + "\t=  " + value + "   # set by the studio\r\n";
    }
    // A '#' with no space before it belongs to the value, so "#stars" stays, while the "   # set
    // by the studio" above is cut off.
    text += "rateLink=HTTP://Studio.Example:8080/rate?from=hub#stars\n";  // last one wins
    folder.Write("settings.ini", text);

    const Settings s = Settings::Load(folder.Path());
    for (const Settings::Entry& e : Settings::Table()) {
        if (e.key == "rateLink") continue;
        const std::string expected = e.kind == Settings::Kind::Link
                                         ? "https://studio.example/" + std::string(e.key)
                                         : "custom." + std::string(e.key);
        EXPECT_EQ(s.*e.field, expected) << e.key;
    }
    EXPECT_EQ(s.rateLink, "HTTP://Studio.Example:8080/rate?from=hub#stars");
}

TEST(Settings, BadLinesAndValuesAreLoggedAndTheDefaultKept) {
    // The lines name likeLink, adGameId, leaderboardHighestWave or no known key, so comparing
    // those three fields is enough. "likelink" shows that keys are case-sensitive.
    const struct {
        const char* line;
        const char* logged;
    } cases[] = {
        {"likeLink = ftp://firewall.example/like", "not a valid http(s) link"},
        {"likeLink = firewall.example/like", "not a valid http(s) link"},
        {"likeLink = javascript:alert(1)", "not a valid http(s) link"},
        {"likeLink = https://", "not a valid http(s) link"},
        {"likeLink = https:///like", "not a valid http(s) link"},
        {"likeLink = https://fire wall.example", "not a valid http(s) link"},
        {"likeLink = https://user@firewall.example", "not a valid http(s) link"},
        {"adGameId =", "not a valid identifier"},
        {"adGameId = two words", "not a valid identifier"},
        {"leaderboardHighestWave = # only a comment", "not a valid identifier"},
        {"just some words", "not a `key = value` line"},
        {"= orphan", "unknown key \"\""},
        {"likelink = https://case.example", "unknown key \"likelink\""},
    };
    // Quiet mode does not stop the recording that Contains() reads below.
    engine::Log::SetQuiet(true);
    const Settings defaults;
    for (const auto& c : cases) {
        const TempFolder folder;
        // The bad line is line 2; the good line after it must still apply.
        folder.Write("settings.ini", std::string("# header\n") + c.line +
                                         "\nachievementLoot100 = loot_after_bad_line\n");
        // Several cases expect the same message, so one left from an earlier case would satisfy
        // the check.
        engine::Log::ClearRecent();
        const Settings s = Settings::Load(folder.Path());
        EXPECT_EQ(s.likeLink, defaults.likeLink) << c.line;
        EXPECT_EQ(s.adGameId, defaults.adGameId) << c.line;
        EXPECT_EQ(s.leaderboardHighestWave, defaults.leaderboardHighestWave) << c.line;
        EXPECT_EQ(s.achievementLoot100, "loot_after_bad_line") << c.line;
        EXPECT_TRUE(engine::Log::Contains("settings.ini:2: ")) << c.line;
        EXPECT_TRUE(engine::Log::Contains(c.logged)) << c.line;
    }
    engine::Log::SetQuiet(false);
}
