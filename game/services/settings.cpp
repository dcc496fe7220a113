// The settings table, the settings file reader and its checks.
#include "game/services/settings.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/file_io.h"

namespace {

using Kind = Settings::Kind;

// A settings file is a few lines; a value is an identifier or a link.
constexpr std::size_t kMaxSettingsFileBytes = 64u << 10;
constexpr std::size_t kMaxValueBytes = 1u << 10;

// Each row ties a key of the file to its default, the check its values must pass and the field it
// fills. A field without a row would get no default here and could not be set from the file.
// Defaults are not checked themselves: the empty games_service_url would fail IsWebLink.
constexpr Settings::Entry TABLE[] = {
    {"adGameId", "firewall-defence-ads", Kind::Identifier, &Settings::adGameId},
    {"achievementStatLevel10", "achievement_stat_level_10", Kind::Identifier,
     &Settings::achievementStatLevel10},
    {"achievementStatLevel20", "achievement_stat_level_20", Kind::Identifier,
     &Settings::achievementStatLevel20},
    {"achievementStatLevel30", "achievement_stat_level_30", Kind::Identifier,
     &Settings::achievementStatLevel30},
    {"achievementStatLevel40", "achievement_stat_level_40", Kind::Identifier,
     &Settings::achievementStatLevel40},
    {"achievementStatLevel50", "achievement_stat_level_50", Kind::Identifier,
     &Settings::achievementStatLevel50},
    {"achievementStatLevel60", "achievement_stat_level_60", Kind::Identifier,
     &Settings::achievementStatLevel60},
    {"achievementStatLevel70", "achievement_stat_level_70", Kind::Identifier,
     &Settings::achievementStatLevel70},
    {"achievementStatLevel80", "achievement_stat_level_80", Kind::Identifier,
     &Settings::achievementStatLevel80},
    {"achievementStatLevel90", "achievement_stat_level_90", Kind::Identifier,
     &Settings::achievementStatLevel90},
    {"achievementStatLevel100", "achievement_stat_level_100", Kind::Identifier,
     &Settings::achievementStatLevel100},
    {"achievementStatLevel150", "achievement_stat_level_150", Kind::Identifier,
     &Settings::achievementStatLevel150},
    {"achievementStatLevel200", "achievement_stat_level_200", Kind::Identifier,
     &Settings::achievementStatLevel200},
    {"achievementAllStatsLevel30", "achievement_all_stats_level_30", Kind::Identifier,
     &Settings::achievementAllStatsLevel30},
    {"achievementResearchCompleted", "achievement_research_completed", Kind::Identifier,
     &Settings::achievementResearchCompleted},
    {"achievementLoot100", "achievement_loot_100", Kind::Identifier, &Settings::achievementLoot100},
    {"leaderboardHighestWave", "leaderboard_highest_wave", Kind::Identifier,
     &Settings::leaderboardHighestWave},
    {"likeLink", "https://firewall-defence.example/like", Kind::Link, &Settings::likeLink},
    {"rateLink", "https://firewall-defence.example/rate", Kind::Link, &Settings::rateLink},
    // Empty: the local games service. An address picks the networked one.
    {"games_service_url", "", Kind::Link, &Settings::gamesServiceUrl},
};

// Line ends are not blanks here; Parse takes '\n' and '\r' off itself.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Printable ASCII without blanks: what a service identifier looks like.
bool IsIdentifier(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

// Only `s` is folded to lower case, so `prefix` must be given in lower case. The folding is plain
// ASCII and does not depend on the locale.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A comment starts at a '#' that opens the line or follows a blank, so a link's "#fragment"
// survives.
std::string_view StripComment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // "key = a#b" stays whole, while "key = a #b" is cut to "key = a ", whose last blank Parse
        // then trims.
        if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

void Reject(const std::string& file, int lineNo, const std::string& why) {
    engine::Log::Warning(file + ":" + std::to_string(lineNo) + ": " + why);
}

}  // namespace

std::span<const Settings::Entry> Settings::Table() {
    return TABLE;
}

Settings::Settings() {
    for (const Entry& e : TABLE) this->*e.field = std::string(e.defaultValue);
}

Settings Settings::Load(const std::string& configDir) {
    Settings settings;
    if (configDir.empty()) return settings;
    const std::filesystem::path path = std::filesystem::path(configDir) / "settings.ini";
    std::error_code ec;
    // An error while looking, such as a directory that may not be searched, also gives false and
    // so the defaults, without a warning.
    if (!std::filesystem::exists(path, ec)) return settings;  // nothing to override
    // Only a regular file of a sane size: a FIFO or a link to a device must not stall the start.
    std::string error;
    const std::optional<std::string> contents =
        engine::ReadFile(path.string(), &error, kMaxSettingsFileBytes);
    if (!contents) {
        engine::Log::Warning(engine::Log::Printable(error) + "; using the default settings");
        return settings;
    }
    return Parse(*contents, path.string());
}

// Starts from the defaults and overrides them line by line; a bad line is logged and skipped,
// never fatal. When a key is repeated, the last valid value wins, and an invalid one after it
// keeps that value, not the default.
Settings Settings::Parse(std::string_view contents, const std::string& fileName) {
    Settings settings;
    const std::string file = engine::Log::Printable(fileName);
    std::string_view rest = contents;
    int lineNo = 0;
    while (!rest.empty()) {
        ++lineNo;
        // For "a=1\nb=2", end is 3, the line is "a=1" and the rest "b=2". The next find gives
        // npos, so substr takes all that is left and the emptied rest ends the loop: a last line
        // needs no newline.
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Left in place, the mark would become part of the first key and make it unknown, or hide
        // a '#' that opens the line.
        if (lineNo == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);  // UTF-8 BOM
        // Trim does not remove '\r', so in a file with Windows line ends every value would fail
        // its check.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = Trim(StripComment(line));
        if (line.empty()) continue;
        // Splits at the first '=', so a link with "?a=b" keeps its own.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            Reject(file, lineNo, "not a `key = value` line, ignored");
            continue;
        }
        const std::string_view key = Trim(line.substr(0, eq));
        const std::string_view value = Trim(line.substr(eq + 1));
        const auto entry = std::find_if(std::begin(TABLE), std::end(TABLE),
                                        [&](const Entry& e) { return e.key == key; });
        if (entry == std::end(TABLE)) {
            Reject(file, lineNo, "unknown key \"" + engine::Log::Printable(key) + "\", ignored");
            continue;
        }
        // Tested before the content, so the warning gives only the size and never copies an
        // overlong value into the log. Exactly 1024 bytes is still accepted.
        if (value.size() > kMaxValueBytes) {
            Reject(file, lineNo,
                   std::string(key) + ": a value of " + std::to_string(value.size()) +
                       " bytes is longer than " + std::to_string(kMaxValueBytes) + "; keeping \"" +
                       (settings.*entry->field) + "\"");
            continue;
        }
        // Both checks refuse an empty value, so "key =" cannot blank a setting; it is logged and
        // the value held so far stays.
        const bool valid = entry->kind == Kind::Link ? IsWebLink(value) : IsIdentifier(value);
        if (!valid) {
            Reject(file, lineNo,
                   std::string(key) + ": \"" + engine::Log::Printable(value) +
                       "\" is not a valid " +
                       (entry->kind == Kind::Link ? "http(s) link" : "identifier") +
                       "; keeping \"" + (settings.*entry->field) + "\"");
            continue;
        }
        settings.*entry->field = std::string(value);
    }
    return settings;
}

bool Settings::IsWebLink(std::string_view text) {
    size_t schemeLength = 0;
    if (StartsWithNoCase(text, "https://")) {
        schemeLength = 8;
    } else if (StartsWithNoCase(text, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    // Control characters, blanks and non-ASCII bytes all fail, whether plain char is signed or
    // not: such a byte is either negative or above 0x7f.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7f; })) {
        return false;
    }
    const std::string_view rest = text.substr(schemeLength);
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty()) return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    });
}

// The result is a reference: to the world's own object if it has one, so it must not outlive that,
// else to defaults that are built on first use and shared by all callers.
const Settings& Settings::Of(const engine::World& world) {
    static const Settings defaults;
    const Settings* configured = world.Get<Settings>();
    return configured ? *configured : defaults;
}
