// Progress: saved games under the conflict rule, achievements, scores and leaderboard pages.
#include <httplib.h>

#include <algorithm>
#include <cmath>

#include "game/progress/save_string.h"
#include "server/api.h"
#include "server/board_index.h"
#include "server/json_reply.h"

namespace server {
namespace {

constexpr size_t kMaxDescription = 256;
constexpr size_t kMaxGameVersion = 32;
constexpr size_t kMaxAchievementId = 64;
constexpr int kMaxPageSize = 100;
constexpr int kDefaultPageSize = 10;

// What the game's clock allows (Limits::maxClockFactor times the wall clock); a further wave
// takes at least 11 s of spawns and the 5 s pause of game time.
constexpr double kMinWaveSeconds = 16;
// Clocks of devices and server disagree a little, and a save is sent a moment after it is made.
constexpr double kPlayedMarginSeconds = 300;
constexpr int kScoreMarginWaves = 1;  // a score is the wave reached, a save holds those completed
constexpr double kMaxPlayedSeconds = 10 * 365.25 * 86400;  // ten years of play

// The save text writes its play time as a float with seven significant digits.
bool SameTime(double sent, float text) {
    // The relative part takes over above 5000 s, where 2e-6 of the time exceeds 0.01: at 1,000,000
    // s a difference of 2 s still passes, because the rounded text cannot be more exact than that.
    return std::abs(sent - double(text)) <= std::max(0.01, 2e-6 * std::abs(double(text)));
}

// SaveMetadata reads these columns by position, 0 to 5, and GetSave expects its own data column
// right after them at 6. A column added or moved here must be changed in both. The time is
// converted to UTC first, so the literal Z holds whatever the session's time zone.
constexpr const char* kSaveColumns =
    "name, description, played_time, game_version, revision, "
    "to_char(received_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.US\"Z\"')";

// Reads row 0 only, so the caller must know that a row exists: GetSave checks for it, and PutSave
// has just written the row or found it in place.
Json SaveMetadata(const PgResult& r) {
    return Json{{"name", r.Text(0, 0)},          {"description", r.Text(0, 1)},
                {"played_time", r.Double(0, 2)}, {"game_version", r.Text(0, 3)},
                {"revision", r.Int(0, 4)},       {"received_at", r.Text(0, 5)}};
}

bool IdText(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.';
    });
}

// A query parameter as a bounded integer; `fallback` when absent, nothing when malformed.
std::optional<int> QueryInt(const httplib::Request& req, const char* name, int fallback, int lo,
                            int hi) {
    if (!req.has_param(name)) return fallback;
    const std::string text = req.get_param_value(name);
    // Nine digits at most keep the value within int, so stoi cannot overflow or throw. Signs and
    // spaces are refused with the other non-digits; leading zeros are fine, "0010" being 10.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    const int v = std::stoi(text);
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

}  // namespace

// To be called inside an open transaction and only for an entry that would be new. The row lock
// lasts until that transaction ends, so the count stays true through the caller's insert; outside
// one it would be released at once. With a cap of 4, a player holding 3 rows passes and one
// holding 4 gets the 413.
bool Api::Room(PgConnection& c, httplib::Response& res, const Caller& who, const char* table,
               int cap, const char* what) {
    // The player's row is locked so that two new entries at once cannot both pass the count.
    c.Exec("SELECT 1 FROM players WHERE id = $1 FOR UPDATE", {std::to_string(who.player)});
    // A table name cannot be a bound parameter, so it is joined into the statement text.
    PgResult n = c.Exec(std::string("SELECT count(*) FROM ") + table + " WHERE player_id = $1",
                        {std::to_string(who.player)});
    if (n.Int(0, 0) < cap) return true;
    Refuse(res, 413, "storage_full", "a player keeps at most " + std::to_string(cap) + " " + what);
    return false;
}

void Api::GetSave(PgConnection& c, const Caller& who, const httplib::Request& req,
                  httplib::Response& res) {
    // The name is the second group of the route's pattern; the board routes take theirs from the
    // first.
    PgResult r = c.Exec(std::string("SELECT ") + kSaveColumns +
                            ", data FROM saved_games WHERE player_id = $1 AND name = $2",
                        {std::to_string(who.player), req.matches[2].str()});
    if (r.Rows() == 0) {
        Refuse(res, 404, "no_save", "nothing has been saved under this name");
        return;
    }
    Json body = SaveMetadata(r);
    body["data"] = r.Text(0, 6);
    Reply(res, 200, body);
}

// Stores a save in one of the player's named slots. Everything that needs no database, including
// parsing the save text, is checked before the transaction opens, so no lock is held meanwhile.
// Inside it come the limit on names, the limit on play time, then the conflict rule within the
// insert itself. A save that loses to the stored one is no error: the answer is still 200, with
// "stored" false.
void Api::PutSave(PgConnection& c, const Caller& who, const httplib::Request& req,
                  httplib::Response& res) {
    const auto body =
        ReadBody(req, res, {"data", "description", "played_time", "game_version", "reset"});
    if (!body) return;
    const auto data = TextField(*body, "data", limits_.maxBodyBytes, true, res);
    if (!data) return;
    const auto description = TextField(*body, "description", kMaxDescription, true, res);
    if (!description) return;
    const auto gameVersion = TextField(*body, "game_version", kMaxGameVersion, false, res);
    if (!gameVersion) return;
    const auto played = NumberField(*body, "played_time", res);
    if (!played) return;
    bool reset = false;
    if (const auto it = body->find("reset"); it != body->end()) {
        if (!it->is_boolean()) {
            Refuse(res, 400, "bad_field", "\"reset\" must be true or false");
            return;
        }
        reset = it->get<bool>();
    }
    // signbit catches negative zero, which is not less than 0 and would pass the first test.
    if (*played < 0 || std::signbit(*played) || *played > kMaxPlayedSeconds) {
        Refuse(res, 400, "bad_field", "\"played_time\" lies between 0 and ten years");
        return;
    }
    SaveRecord record;
    std::string why;
    // The parsed record also supplies the highest wave stored with the save, from which PostScore
    // later judges scores.
    if (!ParseSaveString(*data, record, &why)) {
        Refuse(res, 422, "invalid_save", "the game would refuse this save: " + why);
        return;
    }
    // The growth limit and the conflict rule below compare the sent field, not the save text, so
    // the two have to agree.
    if (!SameTime(*played, record.totalPlaytime)) {
        Refuse(res, 422, "implausible_save",
               "\"played_time\" is not the save's own total play time");
        return;
    }
    const std::string player = std::to_string(who.player);
    const std::string name = req.matches[2].str();
    char playedText[40];
    // Seventeen significant digits carry a double through text unchanged; std::to_string would
    // keep only six decimals.
    std::snprintf(playedText, sizeof playedText, "%.17g", *played);
    PgTransaction t(c);
    // Play time cannot have grown faster than the game's clock allows since the last save
    // this slot accepted. Refused saves are not stored, so they never raise the bar.
    PgResult last = c.Exec(
        "SELECT played_time, extract(epoch FROM now() - received_at) FROM saved_games "
        "WHERE player_id = $1 AND name = $2 FOR UPDATE",
        {player, name});
    // Only a new name needs room, so a player at the limit can still overwrite existing saves.
    if (last.Rows() == 0 &&
        !Room(c, res, who, "saved_games", limits_.savesPerPlayer, "saved-game names"))
        return;
    if (last.Rows() == 1) {
        // With the default factor of 4, a stored 1000 s received 100 s ago allows 1000 + 4 * 100 +
        // 300 = 1700 s. The elapsed time is clamped because now() is fixed when the transaction
        // starts: after waiting for another save's row lock, the received_at read here can be
        // later than it. The limit holds for resets too.
        const double allowed = last.Double(0, 0) +
                               limits_.maxClockFactor * std::max(0.0, last.Double(0, 1)) +
                               kPlayedMarginSeconds;
        if (*played > allowed) {
            Refuse(res, 422, "implausible_save",
                   "more play time than has passed since the last save");
            return;
        }
    }
    // The conflict rule: an older record (less played time) never replaces a newer one; a
    // reset replaces whatever is stored.
    PgResult written = c.Exec(
        "INSERT INTO saved_games AS s (player_id, name, data, description, played_time, "
        "game_version, revision, received_at, highest_wave) "
        "VALUES ($1, $2, $3, $4, $5, $6, 1, now(), $8) "
        "ON CONFLICT (player_id, name) DO UPDATE SET data = EXCLUDED.data, "
        "description = EXCLUDED.description, played_time = EXCLUDED.played_time, "
        "game_version = EXCLUDED.game_version, revision = s.revision + 1, received_at = now(), "
        "highest_wave = EXCLUDED.highest_wave "
        "WHERE $7::boolean OR s.played_time <= EXCLUDED.played_time RETURNING 1",
        {player, name, *data, *description, std::string(playedText), *gameVersion,
         reset ? "true" : "false", std::to_string(record.highestWaveCompleted)});
    // Read back in the same transaction, so the reply describes the row that won: the new save, or
    // the stored one that was kept.
    PgResult stored = c.Exec(std::string("SELECT ") + kSaveColumns +
                                 " FROM saved_games WHERE player_id = $1 AND name = $2",
                             {player, name});
    t.Commit();
    Reply(res, 200, Json{{"stored", written.Rows() == 1}, {"save", SaveMetadata(stored)}});
}

void Api::GetAchievements(PgConnection& c, const Caller& who, httplib::Response& res) {
    PgResult r =
        c.Exec("SELECT id, percent, unlocked FROM achievements WHERE player_id = $1 ORDER BY id",
               {std::to_string(who.player)});
    // Starts as an explicit array so that a player without achievements gets [] and not null.
    Json list = Json::array();
    for (int i = 0; i < r.Rows(); ++i)
        list.push_back(
            {{"id", r.Text(i, 0)}, {"percent", r.Double(i, 1)}, {"unlocked", r.Bool(i, 2)}});
    Reply(res, 200, Json{{"achievements", list}});
}

// Reports may arrive repeated or out of order, since percent and unlocked only ever move up. With
// 60 stored, a report of 40 leaves 60, and the reply shows the stored values, not the sent ones.
void Api::PostAchievement(PgConnection& c, const Caller& who, const httplib::Request& req,
                          httplib::Response& res) {
    const auto body = ReadBody(req, res, {"id", "percent"});
    if (!body) return;
    const auto id = TextField(*body, "id", kMaxAchievementId, true, res);
    if (!id) return;
    const auto percent = NumberField(*body, "percent", res);
    if (!percent) return;
    if (!IdText(*id)) {
        Refuse(res, 400, "bad_field", "\"id\" holds letters, digits, '_', '-' and '.' only");
        return;
    }
    if (*percent < 0 || *percent > 100) {
        Refuse(res, 422, "percent_out_of_range", "\"percent\" lies between 0 and 100");
        return;
    }
    PgTransaction t(c);
    // Decides only whether Room is needed: progress on a known id is accepted even when the player
    // is at the limit.
    PgResult known = c.Exec("SELECT 1 FROM achievements WHERE player_id = $1 AND id = $2",
                            {std::to_string(who.player), *id});
    if (known.Rows() == 0 &&
        !Room(c, res, who, "achievements", limits_.achievementsPerPlayer, "achievements"))
        return;
    // Never decreases: the stored percent is the greatest reported.
    PgResult r = c.Exec(
        "INSERT INTO achievements AS a (player_id, id, percent, unlocked) "
        "VALUES ($1, $2, $3, $3::double precision >= 100) ON CONFLICT (player_id, id) DO UPDATE "
        "SET percent = GREATEST(a.percent, EXCLUDED.percent), "
        "unlocked = a.unlocked OR EXCLUDED.unlocked RETURNING percent, unlocked",
        {std::to_string(who.player), *id, Json(*percent).dump()});
    t.Commit();
    Reply(res, 200, Json{{"id", *id}, {"percent", r.Double(0, 0)}, {"unlocked", r.Bool(0, 1)}});
}

// Keeps one best score per player and board. The range and the time allowance are checked first;
// then the score row and the board's counts change in one transaction, so that ranks never see one
// without the other.
void Api::PostScore(PgConnection& c, const Caller& who, const httplib::Request& req,
                    httplib::Response& res) {
    const auto body = ReadBody(req, res, {"score"});
    if (!body) return;
    const auto score = IntegerField(*body, "score", res);
    if (!score) return;
    // The score is the highest wave reached: nothing above what a save can hold.
    if (*score < 0 || *score > kMaxSavedWave) {
        Refuse(res, 422, "score_out_of_range",
               "a score lies between 0 and " + std::to_string(kMaxSavedWave));
        return;
    }
    // No higher than the time allows: from each stored save's highest wave (or from nothing
    // when the player joined), one wave per kMinWaveSeconds of game clock at most.
    PgResult reach = c.Exec(
        "SELECT GREATEST((SELECT max(highest_wave + floor($2 * extract(epoch FROM now() - "
        "received_at) / $3)) FROM saved_games WHERE player_id = $1), "
        "(SELECT floor($2 * extract(epoch FROM now() - created_at) / $3) FROM players "
        "WHERE id = $1))::bigint",
        {std::to_string(who.player), Json(limits_.maxClockFactor).dump(),
         Json(kMinWaveSeconds).dump()});
    if (*score > reach.Int(0, 0) + kScoreMarginWaves) {
        Refuse(res, 422, "implausible_score", "a higher score than the time played allows");
        return;
    }
    const std::string board = req.matches[1].str();
    const std::string player = std::to_string(who.player);
    PgTransaction t(c);
    // One score change of a player at a time, so the counts below move with it exactly.
    c.Exec("SELECT 1 FROM players WHERE id = $1 FOR UPDATE", {player});
    // The old score is needed after the upsert, which returns only the new one. The lock above
    // keeps it current until commit, and Room's own lock on the same row is then already held.
    PgResult known =
        c.Exec("SELECT score FROM scores WHERE board = $1 AND player_id = $2", {board, player});
    if (known.Rows() == 0 && !Room(c, res, who, "scores", limits_.boardsPerPlayer, "boards"))
        return;
    // A row comes back for a first score or a strictly higher one. An equal score changes nothing,
    // so achieved_at keeps the time the score was first reached.
    PgResult r = c.Exec(
        "INSERT INTO scores AS s (board, player_id, score, achieved_at) VALUES ($1, $2, $3, now()) "
        "ON CONFLICT (board, player_id) DO UPDATE SET score = EXCLUDED.score, "
        "achieved_at = EXCLUDED.achieved_at WHERE s.score < EXCLUDED.score RETURNING score",
        {board, player, std::to_string(*score)});
    const bool improved = r.Rows() == 1;
    // Scores start at 0, so -1 can stand for "no earlier score on this board".
    if (improved) MoveScoreCount(c, board, known.Rows() ? known.Int(0, 0) : -1, *score);
    t.Commit();
    // Without an improvement there must have been a row already, because a first score is always
    // inserted; known is therefore not empty when it is read here.
    const int64_t best = improved ? *score : known.Int(0, 0);
    Reply(res, 200, Json{{"best", best}, {"improved", improved}});
}

// Serves both a page at a given offset and the page around the caller. In the second case the
// offset parameter is still checked, but its value is replaced.
void Api::GetBoardPage(PgConnection& c, const Caller& who, const httplib::Request& req,
                       httplib::Response& res, bool aroundCaller) {
    const std::string board = req.matches[1].str();
    const auto limit = QueryInt(req, "limit", kDefaultPageSize, 1, kMaxPageSize);
    const auto requested = QueryInt(req, "offset", 0, 0, 100'000'000);
    if (!limit || !requested) {
        Refuse(res, 400, "bad_query",
               "limit is 1 to " + std::to_string(kMaxPageSize) + ", offset 0 or more");
        return;
    }
    int64_t offset = *requested;
    const int64_t playerRank = BoardRank(c, board, who.player);
    // Ranks count from 1 and offsets from 0. With rank 42 and limit 10 the offset is 42 - 1 - 5 =
    // 36, so the page runs from rank 37 to 46; near the top, rank 3 would give -3 and is raised to
    // 0.
    if (aroundCaller) offset = std::max<int64_t>(0, playerRank - 1 - *limit / 2);
    const std::vector<BoardEntry> page = BoardPage(c, board, offset, *limit);
    const int64_t total = BoardTotal(c, board);
    Json entries = Json::array();
    for (size_t i = 0; i < page.size(); ++i) {
        // The rank follows from the position on the page, so BoardPage must return its entries in
        // the order BoardRank counts them.
        entries.push_back({{"rank", offset + int64_t(i) + 1},
                           {"player", page[i].name},
                           {"score", page[i].score},
                           {"me", page[i].player == who.player}});
    }
    Reply(res, 200,
          Json{{"entries", entries},
               {"offset", offset},
               {"total", total},
               {"player_rank", playerRank}});
}

}  // namespace server
