// The networked games service reading the server's replies, against a scripted transport: a
// reply of another shape reads as its defaults instead of stopping the worker, a token the
// device file could not give back is refused, and the server's words reach the log escaped.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "game/services/net_games_service.h"
#include "tests/game/services/temp_folder.h"

namespace {

// Feeds NetGamesService a fixed queue of server replies and checks what it makes of them. The
// transport ignores what is asked and hands out the replies in order, so a script must follow the
// exact sequence of requests the service sends. Service either writes a device file first, so that
// sign-in starts as a known player, or leaves it out, so that the service has to register. A call
// is followed by Drain, and the captured results are read after that.
constexpr const char* kServer = "https://games.test";
// 64 characters is the length the service accepts; one less or one more is refused below.
const std::string kToken(64, 'a');

// Answers each request with the next scripted reply; refuses once they run out.
class ScriptedTransport : public GamesTransport {
  public:
    explicit ScriptedTransport(std::deque<TransportReply> replies) : replies_(std::move(replies)) {}
    // The arguments have no names because the reply never depends on the request. An unexpected
    // extra request would take the reply meant for the next one.
    TransportReply Send(const std::string&, const std::string&, const std::string&,
                        const std::string&) override {
        std::lock_guard lock(mutex_);
        // Status 0 with an error text stands for a request that reached no server, which differs
        // from a server that answers with an error status.
        if (replies_.empty()) return {0, "", "connection refused"};
        TransportReply r = replies_.front();
        replies_.pop_front();
        return r;
    }
    // Must be the same text as the server in the device file, since the stored secret is looked up
    // by server.
    std::string ServerName() const override { return kServer; }

  private:
    std::mutex mutex_;
    std::deque<TransportReply> replies_;
};

// The folder is declared before the service because the service's configuration is built from it,
// and members are destroyed in reverse order, so the folder outlives the service.
struct Service {
    TempFolder dir;
    NetGamesService service;
    explicit Service(std::deque<TransportReply> replies, bool registered = true)
        : service(std::make_unique<ScriptedTransport>(std::move(replies)), Config(dir)) {
        engine::Log::SetQuiet(true);
        engine::Log::ClearRecent();
        if (registered) {
            std::string error;
            // Written after the service is constructed, which works because the file is needed no
            // earlier than sign-in. The player is 7, the same as in kMe.
            EXPECT_TRUE(WriteDeviceSecret(DeviceFile(), {kServer, 7, kToken}, &error)) << error;
        }
    }
    ~Service() { engine::Log::SetQuiet(false); }
    // Static, as it runs while the members are still being set up and may use nothing but the
    // folder passed to it.
    static NetGamesService::Config Config(const TempFolder& dir) {
        NetGamesService::Config c;
        c.deviceFile = dir.Path("device");
        c.waitInPump = true;
        return c;
    }
    std::string DeviceFile() const { return dir.Path("device"); }
    // The raw text, so that two calls show whether the file was changed in any way, even one that
    // would still parse.
    std::string DeviceFileText() const {
        std::ifstream in(DeviceFile());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool SignIn() {
        bool ok = false;
        service.SignIn([&](bool success) { ok = success; });
        service.Drain();
        return ok;
    }
};

const TransportReply kMe{200, R"({"player":7,"device":3,"name":"Player 7"})", ""};
// After signing in, the service asks for the achievement list. Scripts that go on to other calls
// put this reply second; without it that request would swallow the next one.
const TransportReply kNoAchievements{200, R"({"achievements":[]})", ""};

std::string Registered(int64_t player, const std::string& token) {
    // dump() escapes a line break in the token, so the JSON stays valid and the service gets the
    // real character back after parsing.
    return nlohmann::json{{"player", player}, {"device", 1}, {"token", token}}.dump();
}

TEST(NetGamesReplies, FieldsOfAnotherTypeReadAsTheirDefaults) {
    Service s({kMe,
               kNoAchievements,
               // a save: the bytes are there, the rest of another type
               {200, R"({"data":"1%0","description":5,"played_time":"long"})", ""},
               // the write's answer: stored and the kept copy's fields of other types
               {200, R"({"stored":"yes","save":{"description":[1],"played_time":null}})", ""},
               // an achievement list with rows of other shapes
               {200,
                R"({"achievements":[{"id":3,"percent":"half","unlocked":1},7,
                   {"id":"achievement_loot_100","percent":50,"unlocked":true}]})",
                ""},
               // a page whose numbers do not fit and whose rows are of other types
               {200,
                R"({"entries":[{"rank":1e300,"player":9,"score":18446744073709551615,"me":"no"},
                   {"rank":2,"player":"Ada","score":57,"me":true}],
                   "offset":-9e99,"total":"many","player_rank":4294967296})",
                ""}});
    // Uses up the first two replies, which leaves the save as the answer to the open below.
    ASSERT_TRUE(s.SignIn());

    SavedGameStatus status = SavedGameStatus::InternalError;
    SavedGameHandle handle;
    s.service.OpenCloudSave("slot", [&](SavedGameStatus st, SavedGameHandle h) {
        status = st;
        handle = std::move(h);
    });
    s.service.Drain();
    ASSERT_EQ(status, SavedGameStatus::Success);
    EXPECT_EQ(handle.description, "");
    EXPECT_EQ(handle.playedTimeSeconds, 0);

    // Reset, so that the Success of the open cannot be taken for the answer to the write.
    status = SavedGameStatus::InternalError;
    s.service.WriteCloudSave(handle, "wave 3", 12.5, {'1', '%', '0'},
                             [&](SavedGameStatus st, SavedGameHandle h) {
                                 status = st;
                                 handle = std::move(h);
                             });
    s.service.Drain();
    ASSERT_EQ(status, SavedGameStatus::Success);
    // The handle is built from the reply and not from what was sent: "wave 3" and 12.5 went out,
    // but the reply's fields have the wrong types and read as empty and 0.
    EXPECT_EQ(handle.description, "");
    EXPECT_EQ(handle.playedTimeSeconds, 0);

    s.service.ShowAchievements();
    s.service.Drain();
    const std::vector<AchievementState> achievements = s.service.Achievements();
    // Three rows came in. The bare 7 is no object and is dropped, while the row with wrong field
    // types stays, with its defaults.
    ASSERT_EQ(achievements.size(), 2u);
    EXPECT_EQ(achievements[0].id, "");
    EXPECT_EQ(achievements[0].percent, 0);
    // The reply says 1, and a number is not taken for a boolean.
    EXPECT_FALSE(achievements[0].unlocked);
    EXPECT_EQ(achievements[1].percent, 50);
    EXPECT_TRUE(achievements[1].unlocked);

    bool read = false;
    LeaderboardPage page;
    s.service.ReadLeaderboardPage("board", LeaderboardPageKind::Top, 0, 10,
                                  [&](bool ok, LeaderboardPage p) {
                                      read = ok;
                                      page = std::move(p);
                                  });
    s.service.Drain();
    ASSERT_TRUE(read);
    // -9e99 fits no integer, "many" is no number, and 4294967296 is 2^32, one more than 32 bits
    // can hold. Each becomes 0 and is neither cut down nor wrapped.
    EXPECT_EQ(page.offset, 0);
    EXPECT_EQ(page.total, 0);
    EXPECT_EQ(page.playerRank, 0);
    ASSERT_EQ(page.entries.size(), 2u);
    EXPECT_EQ(page.entries[0].rank, 0);
    EXPECT_EQ(page.entries[0].player, "");
    // 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit score. Converted blindly it
    // would turn into -1.
    EXPECT_EQ(page.entries[0].score, 0);
    EXPECT_FALSE(page.entries[0].localPlayer);
    EXPECT_EQ(page.entries[1].player, "Ada");
    EXPECT_EQ(page.entries[1].score, 57);
    EXPECT_TRUE(page.entries[1].localPlayer);
}

// A token the device file cannot give back would make every run a new player: refused, and
// the file is left as it was.
TEST(NetGamesReplies, ATokenTheDeviceFileCannotKeepIsRefused) {
    // The first two have the wrong length. The others have 64 characters, 32 + 1 + 31 and 63 + 1,
    // so it is the line break or the space alone that gets them refused.
    const std::string tokens[] = {std::string(63, 'a'), std::string(65, 'a'),
                                  std::string(32, 'a') + "\n" + std::string(31, 'a'),
                                  std::string(63, 'a') + " "};
    for (const std::string& token : tokens) {
        SCOPED_TRACE(engine::Log::Printable(token));
        const std::string json = Registered(12, token);
        {
            // kMe follows so that a token taken by mistake would lead to a full sign-in. The
            // refusal then comes from the token and not from a script that ran out.
            Service s({{201, json, ""}, kMe}, false);
            EXPECT_FALSE(s.SignIn());
            EXPECT_FALSE(std::filesystem::exists(s.DeviceFile()));
            EXPECT_TRUE(engine::Log::Contains("no usable token"));
        }
        {
            Service s({kMe, kNoAchievements, {201, json, ""}});
            ASSERT_TRUE(s.SignIn());
            const std::string before = s.DeviceFileText();
            // Starts as true, so the check below passes only if the callback really ran and said
            // no.
            bool linked = true;
            std::string why;
            s.service.LinkDevice("ABCDEF", [&](bool ok, std::string w) {
                linked = ok;
                why = std::move(w);
            });
            s.service.Drain();
            EXPECT_FALSE(linked);
            EXPECT_EQ(why, "the server's reply holds no usable token");
            // The old secret must survive a failed link, or the device would lose the player it
            // already has.
            EXPECT_EQ(s.DeviceFileText(), before);
        }
    }
    // The token the server issues signs in, and the file gives it back.
    Service s({{201, Registered(12, kToken), ""}, kMe}, false);
    EXPECT_TRUE(s.SignIn());
    const std::optional<DeviceSecret> kept = ReadDeviceSecret(s.DeviceFile(), kServer);
    ASSERT_TRUE(kept);
    // The player comes from the registration reply, 12, and not from kMe, which says 7.
    EXPECT_EQ(kept->player, 12);
    EXPECT_EQ(kept->token, kToken);
}

TEST(NetGamesReplies, TheServersMessageIsLoggedEscaped) {
    Service s({kMe,
               kNoAchievements,
               {500, R"({"error":"x","message":"down\n[info] forged \u001b[2J"})", ""}});
    ASSERT_TRUE(s.SignIn());
    // An open without a callback still runs and logs its failure.
    s.service.OpenCloudSave("slot", nullptr);
    s.service.Drain();
    EXPECT_TRUE(engine::Log::Contains("HTTP 500: down\\x0a[info] forged \\x1b[2J"));
    for (const std::string& line : engine::Log::Recent())
        EXPECT_EQ(line.find_first_of("\n\x1b"), std::string::npos) << line;
}

}  // namespace
