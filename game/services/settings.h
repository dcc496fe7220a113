// Settings: every outside identifier and link the game needs, with their defaults in one table,
// overridable from <configDir>/settings.ini.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace engine {
class World;
}

struct Settings {
    std::string adGameId;
    // The achievements' identifiers; kAchievements tells what earns each.
    std::string achievementStatLevel10, achievementStatLevel20, achievementStatLevel30,
        achievementStatLevel40, achievementStatLevel50, achievementStatLevel60,
        achievementStatLevel70, achievementStatLevel80, achievementStatLevel90,
        achievementStatLevel100, achievementStatLevel150, achievementStatLevel200;
    std::string achievementAllStatsLevel30;    // every stat at level 30 or more
    std::string achievementResearchCompleted;  // a research completed
    std::string achievementLoot100;            // 100 units of one loot kind
    std::string leaderboardHighestWave;        // highest wave completed
    std::string likeLink;                      // opened from the hub
    std::string rateLink;
    std::string gamesServiceUrl;  // the games server; empty for the local service

    enum class Kind { Identifier, Link };
    struct Entry {
        std::string_view key;  // as written in settings.ini; also the member's name
        std::string_view defaultValue;
        Kind kind;
        std::string Settings::*field;
    };
    // The one table of settings and their defaults.
    static std::span<const Entry> Table();

    // Every value at its default.
    Settings();
    // The settings the world was given, or the defaults when it has none.
    static const Settings& Of(const engine::World& world);
    // Defaults overridden by <configDir>/settings.ini: `key = value` lines, `#` comments. A
    // missing file is fine; unknown keys, malformed lines and invalid values are logged and
    // ignored, the default kept.
    static Settings Load(const std::string& configDir);
    // The same rules over a file's contents; `file` names it in the log lines.
    static Settings Parse(std::string_view contents, const std::string& file);

    // Whether a text is an http(s) link with a host and no blanks or control characters.
    static bool IsWebLink(std::string_view text);
};
