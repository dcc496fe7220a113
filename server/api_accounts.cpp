// Accounts: registering a device, linking a second device by code, revoking devices.
#include <httplib.h>

#include "server/api.h"
#include "server/json_reply.h"
#include "server/secrets.h"

namespace server {
namespace {

constexpr size_t kMaxPlayerName = 32;

// Looks at bytes, not characters. The loop variable is unsigned so that UTF-8 bytes of 0x80 and
// above pass; as signed chars they would be negative and fall below 0x20. An empty name passes
// too, which Register relies on for its default name.
bool PrintableName(const std::string& name) {
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// A new device of `player`: the secret goes back once, only its hash is kept.
Json NewDevice(PgConnection& c, int64_t player) {
    // Joins the caller's transaction: Register and RedeemLinkCode both hold one open here, so the
    // device appears together with the new player or the used code, or not at all. The plain token
    // exists only in the returned Json and cannot be read back from the table later.
    const std::string token = NewDeviceSecret();
    PgResult device =
        c.Exec("INSERT INTO devices (player_id, token_hash) VALUES ($1, $2) RETURNING id",
               {std::to_string(player), HashSecret(token)});
    return Json{{"player", player}, {"device", device.Int(0, 0)}, {"token", token}};
}

}  // namespace

void Api::Register(PgConnection& c, const httplib::Request& req, httplib::Response& res) {
    // Counted before the body is read, so malformed registrations use up the address's hourly
    // allowance as well.
    if (!Admit(c, res, "register:" + Address(req), limits_.registrationsPerAddress, 3600)) return;
    const auto body = ReadBody(req, res, {"name"});
    if (!body) return;
    const auto name = TextField(*body, "name", kMaxPlayerName, false, res);
    if (!name) return;
    if (!PrintableName(*name)) {
        Refuse(res, 400, "bad_field", "\"name\" holds control characters");
        return;
    }
    // One transaction covers the player, the default name and the device, so a failure midway
    // leaves no player without a device.
    PgTransaction t(c);
    PgResult player = c.Exec("INSERT INTO players (name) VALUES ($1) RETURNING id", {*name});
    const int64_t id = player.Int(0, 0);
    // The default name contains the id, which exists only after the insert, hence a second
    // statement: player 17 becomes "Player 17".
    if (name->empty())
        c.Exec("UPDATE players SET name = $1 WHERE id = $2",
               {"Player " + std::to_string(id), std::to_string(id)});
    Json device = NewDevice(c, id);
    // Commit comes before the reply, so a client never receives a token whose rows were not
    // stored.
    t.Commit();
    Reply(res, 201, device);
}

void Api::Me(PgConnection& c, const Caller& who, httplib::Response& res) {
    PgResult p = c.Exec("SELECT name FROM players WHERE id = $1", {std::to_string(who.player)});
    Reply(res, 200, Json{{"player", who.player}, {"device", who.device}, {"name", p.Text(0, 0)}});
}

void Api::IssueLinkCode(PgConnection& c, const Caller& who, httplib::Response& res) {
    // Code hashes are unique in the table, and a collision with a stored one inserts nothing and
    // returns no row. Each further pass draws a fresh code; after five collisions the caller gets
    // a 503.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::string code = NewLinkCode();
        PgResult made = c.Exec(
            "INSERT INTO link_codes (code_hash, player_id, expires_at) "
            "VALUES ($1, $2, now() + make_interval(secs => $3)) "
            "ON CONFLICT (code_hash) DO NOTHING RETURNING 1",
            {HashSecret(code), std::to_string(who.player),
             std::to_string(limits_.linkCodeSeconds)});
        if (made.Rows() == 1) {
            Reply(res, 201, Json{{"code", code}, {"expires_in", limits_.linkCodeSeconds}});
            return;
        }
    }
    Refuse(res, 503, "no_code", "no free link code, try again");
}

// Trades a link code for a new device of the player who issued it. The request has no Caller,
// since the code itself names the player. The rate gates run first, then the form of the code is
// checked, and only a well-formed code reaches link_codes.
void Api::RedeemLinkCode(PgConnection& c, const httplib::Request& req, httplib::Response& res) {
    // Right or wrong, every attempt counts against the address.
    const std::string address = Address(req);
    if (!Admit(c, res, "link:" + address, limits_.linkAttemptsPerAddress, 600)) return;
    // Wrong guesses match no row, so they are counted apart: per address and in total.
    if (!Below(c, res, "link-wrong:" + address, limits_.linkWrongPerAddress, 86400) ||
        !Below(c, res, "link-wrong", limits_.linkWrongTotal, 600))
        return;
    const auto body = ReadBody(req, res, {"code"});
    if (!body) return;
    const auto typed = TextField(*body, "code", 64, true, res);
    if (!typed) return;
    bool oldLength = false;
    // An empty result means the text cannot be a code. Such input has already used one of the
    // address's attempts, but returns before the wrong-guess counters, which count only
    // well-formed codes that fail.
    const std::string code = NormaliseLinkCode(*typed, &oldLength);
    if (code.empty()) {
        if (oldLength) {
            Refuse(res, 400, "old_code",
                   "this is a code of the old length: ask the other machine for a new one (" +
                       std::to_string(kLinkCodeLength) + " letters and digits)");
        } else {
            Refuse(res, 400, "bad_code",
                   "a link code is " + std::to_string(kLinkCodeLength) + " letters and digits");
        }
        return;
    }
    PgTransaction t(c);
    // RETURNING sees the row after the increment, so with linkTriesPerCode at 5 the tries numbered
    // 1 to 5 can succeed and the sixth fails. The update also locks the row until commit: a second
    // request with the same code waits, then finds used_at set.
    PgResult found = c.Exec(
        "UPDATE link_codes SET tries = tries + 1 WHERE code_hash = $1 "
        "RETURNING player_id, used_at IS NULL AND expires_at > now() AND tries <= $2",
        {HashSecret(code), std::to_string(limits_.linkTriesPerCode)});
    if (found.Rows() == 0 || !found.Bool(0, 1)) {
        t.Commit();  // a try on a real code counts; nothing else changes
        Count(c, "link-wrong:" + address, 86400);
        Count(c, "link-wrong", 600);
        // One answer whether the code never existed, was used, expired or was tried too
        // often: a guesser learns nothing from it.
        Refuse(res, 404, "unknown_code",
               "no such link code, or it has been used or has expired: ask for a new one");
        return;
    }
    c.Exec("UPDATE link_codes SET used_at = now() WHERE code_hash = $1", {HashSecret(code)});
    Json device = NewDevice(c, found.Int(0, 0));
    t.Commit();
    Reply(res, 201, device);
}

// Signs out the player's other devices while the calling one stays valid. Devices already revoked
// are skipped, so they keep their first revocation time and the reply counts only new ones; an
// immediate second call answers 0.
void Api::RevokeOthers(PgConnection& c, const Caller& who, httplib::Response& res) {
    PgResult revoked = c.Exec(
        "UPDATE devices SET revoked_at = now() "
        "WHERE player_id = $1 AND id <> $2 AND revoked_at IS NULL RETURNING id",
        {std::to_string(who.player), std::to_string(who.device)});
    Reply(res, 200, Json{{"revoked", revoked.Rows()}});
}

}  // namespace server
