// Sign-in: registration, bearer tokens kept only as hashes, refusals that change nothing,
// revoking devices, link codes, health and readiness, migrations.
#include "tests/server/server_fixture.h"

namespace server_test {
namespace {

// Checks the account routes over HTTP, with a new database and server for each test. Register
// makes a player with a device token, and Http sends requests with that token or with none. Count
// and Sql go straight to the database through the server's pool, to see what an answer cannot
// show, such as stored hashes and rows left behind, and to put link codes into states that would
// otherwise take time or many tries. Limits is read while the server is being started, so a
// derived fixture can tighten a bound for its tests.
class Accounts : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_CLUSTER();
        db_ = std::make_unique<TestDatabase>();
        server_ = std::make_unique<TestServer>(db_->Conninfo(), Limits());
    }
    // Called from SetUp and not from a constructor, so a derived fixture's override takes effect.
    virtual server::Limits Limits() { return {}; }
    int Port() { return server_->Port(); }
    // Reads the first column of the first row, so the query must return at least one row, as
    // count(*) does even on an empty table.
    int64_t Count(const std::string& sql) {
        auto c = server_->Pool().Acquire();
        return c->Exec(sql).Int(0, 0);
    }
    // Runs outside a transaction block, so the change is committed at once and the server's next
    // request sees it.
    void Sql(const std::string& sql) {
        auto c = server_->Pool().Acquire();
        c->Exec(sql);
    }
    // Declared before the server and so destroyed after it: the server stops while its database
    // still exists.
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<TestServer> server_;
};

TEST_F(Accounts, RegisteringReturnsTheSecretOnceAndKeepsOnlyItsHash) {
    const Device ada = Register(Port(), "Ada");
    ASSERT_EQ(ada.token.size(), 64u);
    Answer me = Http(Port(), ada.token).Get("/v1/me");
    EXPECT_EQ(me.status, 200);
    EXPECT_EQ(me.body["player"], ada.player);
    EXPECT_EQ(me.body["name"], "Ada");
    // Looks for the token's own text in the hash column. The count of one device below shows that
    // the row exists, so the zero does not come from an empty table.
    EXPECT_EQ(Count("SELECT count(*) FROM devices WHERE token_hash = '" + ada.token + "'"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM devices"), 1);
    // Two registrations are two players with different secrets.
    const Device bob = Register(Port());
    EXPECT_NE(bob.player, ada.player);
    EXPECT_NE(bob.token, ada.token);
    // A player registered without a name is named by number: player 2 is "Player 2".
    EXPECT_EQ(Http(Port(), bob.token).Get("/v1/me").body["name"],
              "Player " + std::to_string(bob.player));
}

// Bob's token is valid but belongs to another player, which separates 403, known but not allowed,
// from 401, not known at all.
TEST_F(Accounts, EveryRouteRefusesAMissingOrUnknownTokenAndAnotherPlayersData) {
    const Device ada = Register(Port());
    const Device bob = Register(Port());
    // The stored play time is 50 and the refused writes carry 999, so an overwrite would show in
    // the counts at the end.
    Http(Port(), ada.token)
        .Put(ada.Base() + "/saves/Vorn_Save",
             Json{{"data", SaveText(50)}, {"description", "d"}, {"played_time", 50}});
    struct Case {
        const char* what;
        std::string token;
        int status;
    };
    // As long as a real token, so it is refused for being unknown and not for its length.
    const std::string unknown(64, 'a');
    const Case cases[] = {{"no token", "", 401},
                          {"unknown token", unknown, 401},
                          {"another player's token", bob.token, 403}};
    const Json save{{"data", SaveText(999)}, {"description", "x"}, {"played_time", 999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Http http(Port(), c.token);
        EXPECT_EQ(http.Get(ada.Base() + "/saves/Vorn_Save").status, c.status);
        EXPECT_EQ(http.Put(ada.Base() + "/saves/Vorn_Save", save).status, c.status);
        EXPECT_EQ(http.Get(ada.Base() + "/achievements").status, c.status);
        EXPECT_EQ(http.Post(ada.Base() + "/achievements", Json{{"id", "a"}, {"percent", 5}}).status,
                  c.status);
        EXPECT_EQ(http.Post(ada.Base() + "/link-codes", Json::object()).status, c.status);
        EXPECT_EQ(http.Post(ada.Base() + "/devices/revoke-others", Json::object()).status,
                  c.status);
        // These routes name no player in their path, so Bob's token is good on them. Trying it
        // here would also store a score and upset the count of none below.
        if (c.status == 401) {
            EXPECT_EQ(http.Get("/v1/me").status, 401);
            EXPECT_EQ(http.Post("/v1/leaderboards/waves/scores", Json{{"score", 5}}).status, 401);
            EXPECT_EQ(http.Get("/v1/leaderboards/waves").status, 401);
        }
    }
    // Nothing changed: Ada's save, no achievements, no codes, no revoked device.
    EXPECT_EQ(Count("SELECT count(*) FROM saved_games WHERE played_time = 50"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM saved_games"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM achievements"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM link_codes"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM scores"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM devices WHERE revoked_at IS NOT NULL"), 0);
    Answer refused = Http(Port()).Get("/v1/me");
    EXPECT_EQ(refused.Error(), "unauthorised");
    EXPECT_FALSE(refused.body.value("message", "").empty());
}

// The second device does the asking and the first, older one is locked out, so it is the asker
// that survives and not the device that registered the player.
TEST_F(Accounts, RevokingEveryOtherDeviceLocksThemOutButNotTheAsker) {
    const Device first = Register(Port());
    Answer code = Http(Port(), first.token).Post(first.Base() + "/link-codes", Json::object());
    ASSERT_EQ(code.status, 201);
    // Sent without a token: a new device has none yet, and the code alone says which player it
    // joins.
    Answer linked = Http(Port()).Post("/v1/link", Json{{"code", code.body["code"]}});
    ASSERT_EQ(linked.status, 201);
    const std::string second = linked.body["token"];

    Answer revoked =
        Http(Port(), second).Post(first.Base() + "/devices/revoke-others", Json::object());
    EXPECT_EQ(revoked.status, 200);
    // Two devices less the asker leaves one.
    EXPECT_EQ(revoked.body["revoked"], 1);
    EXPECT_EQ(Http(Port(), second).Get("/v1/me").status, 200);
    Http revokedDevice(Port(), first.token);
    EXPECT_EQ(revokedDevice.Get("/v1/me").status, 401);
    // The old token must fail for writing as well as reading, and the count below shows that the
    // refused save was not stored.
    EXPECT_EQ(revokedDevice
                  .Put(first.Base() + "/saves/Vorn_Save",
                       Json{{"data", SaveText(5)}, {"description", "d"}, {"played_time", 5}})
                  .status,
              401);
    EXPECT_EQ(Count("SELECT count(*) FROM saved_games"), 0);
}

TEST_F(Accounts, ALinkCodeGivesASecondDeviceOfTheSamePlayerOnce) {
    const Device ada = Register(Port());
    Answer code = Http(Port(), ada.token).Post(ada.Base() + "/link-codes", Json::object());
    ASSERT_EQ(code.status, 201);
    const std::string text = code.body["code"];
    EXPECT_EQ(text.size(), 12u);
    EXPECT_EQ(code.body["expires_in"], 600);
    // As with tokens, the code's own text must not be what the hash column holds.
    EXPECT_EQ(Count("SELECT count(*) FROM link_codes WHERE code_hash = '" + text + "'"), 0);

    // Typed in lower case with a dash, as players do.
    std::string typed = text.substr(0, 4) + "-" + text.substr(4, 4) + " " + text.substr(8);
    for (char& c : typed) c = char(std::tolower(static_cast<unsigned char>(c)));
    Answer linked = Http(Port()).Post("/v1/link", Json{{"code", typed}});
    ASSERT_EQ(linked.status, 201) << linked.body.dump();
    EXPECT_EQ(linked.body["player"], ada.player);
    EXPECT_EQ(Http(Port(), linked.body["token"]).Get("/v1/me").body["player"], ada.player);

    // Used: the same answer as a code that never existed.
    Answer again = Http(Port()).Post("/v1/link", Json{{"code", text}});
    Answer never = Http(Port()).Post("/v1/link", Json{{"code", "ZZZZZZZZZZZZ"}});
    EXPECT_EQ(again.status, 404);
    // Whole bodies are compared, so no field may hint that the first code was once real.
    EXPECT_EQ(again.body, never.body);
    // Ada's own device and the linked one; the two refused attempts added none.
    EXPECT_EQ(Count("SELECT count(*) FROM devices"), 2);
}

// Each code is brought to its state directly in the database. An expired or over-tried code must
// give the same body as one that never existed, while malformed input gets errors of its own.
TEST_F(Accounts, ExpiredUnknownMalformedAndOverTriedCodesAreRefused) {
    const Device ada = Register(Port());
    Http owner(Port(), ada.token);
    const std::string expired = owner.Post(ada.Base() + "/link-codes", Json::object()).body["code"];
    // Touches every code in the table, which at this point is just the one made above.
    Sql("UPDATE link_codes SET expires_at = now() - interval '1 second'");
    const Answer never = Http(Port()).Post("/v1/link", Json{{"code", "ZZZZZZZZZZZZ"}});
    EXPECT_EQ(never.status, 404);
    EXPECT_EQ(never.Error(), "unknown_code");
    EXPECT_EQ(Http(Port()).Post("/v1/link", Json{{"code", expired}}).body, never.body);

    const std::string tried = owner.Post(ada.Base() + "/link-codes", Json::object()).body["code"];
    // The condition passes over the code expired above. The new one is still in date, so its 5
    // tries are the only reason left to refuse it.
    Sql("UPDATE link_codes SET tries = 5 WHERE expires_at > now()");
    EXPECT_EQ(Http(Port()).Post("/v1/link", Json{{"code", tried}}).body, never.body);

    // A code of the old length is told apart from a typing slip.
    const Answer old = Http(Port()).Post("/v1/link", Json{{"code", "K7WQ3M"}});
    EXPECT_EQ(old.status, 400);
    EXPECT_EQ(old.Error(), "old_code");
    EXPECT_NE(old.body.value("message", "").find("new one"), std::string::npos);
    // Twelve characters as typed, yet answered as malformed and not as unknown.
    EXPECT_EQ(Http(Port()).Post("/v1/link", Json{{"code", "0O1IL!0O1IL!"}}).Error(), "bad_code");
    // A JSON number in place of a string must be answered as a bad request.
    EXPECT_EQ(Http(Port()).Post("/v1/link", Json{{"code", 123456}}).status, 400);
    EXPECT_EQ(Count("SELECT count(*) FROM devices"), 1);
}

// Lowers the bound to 3 so that the fourth request already meets it; the other limits keep their
// defaults.
class LinkRate : public Accounts {
    server::Limits Limits() override {
        server::Limits l;
        l.linkAttemptsPerAddress = 3;
        return l;
    }
};

TEST_F(LinkRate, GuessingCodesFromOneAddressIsBounded) {
    const Device ada = Register(Port());
    const std::string code =
        Http(Port(), ada.token).Post(ada.Base() + "/link-codes", Json::object()).body["code"];
    // These three use up the allowance, and each is still answered as an ordinary unknown code.
    for (const char* guess : {"AAAAAAAAAAAA", "BBBBBBBBBBBB", "CCCCCCCCCCCC"})
        EXPECT_EQ(Http(Port()).Post("/v1/link", Json{{"code", guess}}).status, 404);
    // Even the right code waits once the address is over its bound.
    Answer right = Http(Port()).Post("/v1/link", Json{{"code", code}});
    EXPECT_EQ(right.status, 429);
    EXPECT_EQ(right.Error(), "rate_limited");
    EXPECT_EQ(Count("SELECT count(*) FROM devices"), 1);
}

TEST_F(Accounts, HealthReadinessAndUnknownRoutesAnswerInJson) {
    EXPECT_EQ(Http(Port()).Get("/healthz").body["status"], "ok");
    Answer ready = Http(Port()).Get("/readyz");
    EXPECT_EQ(ready.status, 200);
    // Readiness reports the schema version of the database, which must be the newest this build
    // knows.
    EXPECT_EQ(ready.body["schema"], server::LatestSchemaVersion());
    // Without a token a missing route answers as an existing one does; with one, it is a 404.
    Answer stranger = Http(Port()).Get("/v1/nothing");
    EXPECT_EQ(stranger.status, 401);
    EXPECT_EQ(stranger.body, Http(Port()).Get("/v1/me").body);
    // The same holds for another method and for a path under a player.
    EXPECT_EQ(Http(Port()).Post("/v1/players/1/nothing", Json::object()).body, stranger.body);
    const Device ada = Register(Port());
    Answer missing = Http(Port(), ada.token).Get("/v1/nothing");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.Error(), "not_found");
}

// Runs the migrations on a database that is already up to date and holds a player. The player must
// survive, and the table must still have one row for each version, since a step recorded twice
// would raise the count.
TEST_F(Accounts, MigratingAgainChangesNothing) {
    Register(Port());
    auto c = server_->Pool().Acquire();
    EXPECT_EQ(server::Migrate(*c), server::LatestSchemaVersion());
    EXPECT_EQ(c->Exec("SELECT count(*) FROM players").Int(0, 0), 1);
    EXPECT_EQ(c->Exec("SELECT count(*) FROM schema_migrations").Int(0, 0),
              server::LatestSchemaVersion());
}

TEST_F(Accounts, TheRequestLogNamesTheRequestButNeverTheSecretOrTheCode) {
    ::testing::internal::CaptureStderr();
    const Device ada = Register(Port());
    const std::string code =
        Http(Port(), ada.token).Post(ada.Base() + "/link-codes", Json::object()).body["code"];
    Http(Port(), ada.token).Get("/v1/me");
    // The line is written just after the answer is sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string log = ::testing::internal::GetCapturedStderr();
    // These two finds come first to show that the log was really written; without them an empty
    // log would pass the checks for the secrets.
    EXPECT_NE(log.find("\"path\":\"/v1/me\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"status\":201"), std::string::npos);
    EXPECT_EQ(log.find(ada.token), std::string::npos);
    EXPECT_EQ(log.find(code), std::string::npos);
}

}  // namespace
}  // namespace server_test
