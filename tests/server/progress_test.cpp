// Progress on the server: saved games under the conflict rule, body refusals that write
// nothing, achievements that never decrease, scores and leaderboard pages, the request rate
// shared by two server processes.
#include "tests/server/server_fixture.h"

namespace server_test {
namespace {

// Runs a real server on its own throw-away database and checks through HTTP what it keeps of a
// player's progress, looking into the tables where an answer alone would not prove it. The fixture
// registers one player, Ada, and its helpers build her requests. Time rules are tested by moving
// timestamps back in the database, not by waiting. StorageCaps repeats the setup with small
// limits, and the ServerRate test builds two servers over one database instead of using the
// fixture.
class Progress : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip or failure here returns from SetUp and GoogleTest then leaves out the test body,
        // so the null pointers below are not used.
        REQUIRE_CLUSTER();
        // The order matters: the server connects and migrates in its constructor, so the database
        // must exist first, and Register needs a server that listens.
        db_ = std::make_unique<TestDatabase>();
        server_ = std::make_unique<TestServer>(db_->Conninfo());
        ada_ = Register(Port(), "Ada");
    }
    int Port() { return server_->Port(); }
    Http Ada() { return Http(Port(), ada_.token); }
    std::string SavePath() { return ada_.Base() + "/saves/Vorn_Save"; }
    // Writes the same play time into the save text and into played_time, because the server
    // refuses a save where the two differ. The description carries std::to_string's six decimals,
    // so 120.5 gives "120.500000".
    Answer PutSave(double played, int wave = 3, bool reset = false) {
        Json body{{"data", SaveText(float(played), wave)},
                  {"description", "Saved game at " + std::to_string(played)},
                  {"played_time", played},
                  {"game_version", "0.1.0"}};
        // Left out unless asked for, so ordinary saves also test that the field is optional.
        if (reset) body["reset"] = true;
        return Ada().Put(SavePath(), body);
    }
    // Returns the first column of the first row. It borrows a connection from the server's own
    // pool, so it reads the same database as the routes.
    int64_t Count(const std::string& sql) {
        auto c = server_->Pool().Acquire();
        return c->Exec(sql).Int(0, 0);
    }
    // Declared before server_ because members are destroyed in reverse order: the server stops
    // before its database is dropped.
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<TestServer> server_;
    Device ada_;
};

TEST_F(Progress, ASaveReadsBackWithItsMetadataAndTheTimeItWasReceived) {
    EXPECT_EQ(Ada().Get(SavePath()).status, 404);
    Answer put = PutSave(120.5, 7);
    // ASSERT, with the body in the message, because the rest of the test depends on this save
    // being there.
    ASSERT_EQ(put.status, 200) << put.body.dump();
    EXPECT_TRUE(put.body["stored"]);
    Answer got = Ada().Get(SavePath());
    ASSERT_EQ(got.status, 200);
    // The text can be compared whole because SaveText uses a fixed stamp, so equal arguments give
    // equal text. 120.5 is exact in both float and double, which also lets played_time be compared
    // without a tolerance.
    EXPECT_EQ(got.body["data"], SaveText(120.5f, 7));
    EXPECT_EQ(got.body["played_time"], 120.5);
    EXPECT_EQ(got.body["description"], "Saved game at 120.500000");
    EXPECT_EQ(got.body["game_version"], "0.1.0");
    EXPECT_EQ(got.body["revision"], 1);
    const std::string received = got.body["received_at"];
    EXPECT_EQ(received.size(), 27u) << received;  // 2026-01-01T00:00:00.000000Z
    EXPECT_EQ(received.back(), 'Z');
    // Other names are other slots.
    EXPECT_EQ(Ada().Get(ada_.Base() + "/saves/Other").status, 404);
}

// Four writes to one slot at 500, 499.9, 500 and 0 seconds, where the play time alone decides
// which record is newer unless reset is set.
TEST_F(Progress, AnOlderRecordNeverReplacesANewerOneButAResetDoes) {
    ASSERT_TRUE(PutSave(500).body["stored"]);
    Answer older = PutSave(499.9);
    // Losing to a newer record is not an error: the status stays 200, and the client must look at
    // "stored" to learn the outcome.
    EXPECT_EQ(older.status, 200);
    EXPECT_FALSE(older.body["stored"]);
    EXPECT_EQ(older.body["save"]["played_time"], 500.0);  // what is kept, for the client
    EXPECT_EQ(Ada().Get(SavePath()).body["data"], SaveText(500));

    // A tie goes to the incoming save. Revision 2 also shows that the 499.9 attempt did not raise
    // the counter.
    Answer equal = PutSave(500, 9);
    EXPECT_TRUE(equal.body["stored"]);
    EXPECT_EQ(Ada().Get(SavePath()).body["revision"], 2);

    // Zero is far below the stored 500, so only the reset flag can let this one through.
    Answer reset = PutSave(0, 0, true);
    EXPECT_TRUE(reset.body["stored"]);
    Answer after = Ada().Get(SavePath());
    EXPECT_EQ(after.body["played_time"], 0.0);
    EXPECT_EQ(after.body["data"], SaveText(0, 0));
}

TEST_F(Progress, ABadBodyIsRefusedWithAJsonErrorAndNothingWritten) {
    // Seeds the slot with 10 seconds while nearly all bodies below claim 50. The conflict rule
    // would let 50 replace 10, so a body accepted by mistake would show in the final check.
    ASSERT_TRUE(PutSave(10).body["stored"]);
    const std::string good = SaveText(50);
    // The writer clamps, so the wave past a save's range is typed in.
    std::string farWave = good;
    // Relies on SaveText's default wave of 3 appearing between separators. If that text is not
    // found, replace throws std::out_of_range, so a changed format or default cannot quietly turn
    // this into a valid save.
    farWave.replace(farWave.find("%3%"), 3, "%100001%");
    // The body is text and not Json because some cases cannot be held in a Json value, such as
    // cut-off JSON or the same key twice.
    struct Case {
        const char* what;
        std::string body;
        int status;
        const char* error;
    };
    // Status 400 is for a body whose shape or fields are wrong, 422 for a well-formed body whose
    // save text is refused. The two NUL cases build their strings with an explicit length, since a
    // plain literal would end at the first NUL.
    const Case cases[] = {
        {"not JSON", "{\"data\":", 400, "bad_body"},
        {"an array", "[1,2]", 400, "bad_body"},
        {"an unknown field",
         Json{{"data", good}, {"description", ""}, {"played_time", 50}, {"admin", true}}.dump(),
         400, "unknown_field"},
        {"no data", Json{{"description", ""}, {"played_time", 50}}.dump(), 400, "bad_field"},
        {"data not a text", Json{{"data", 5}, {"description", ""}, {"played_time", 50}}.dump(), 400,
         "bad_field"},
        {"a negative played time",
         Json{{"data", good}, {"description", ""}, {"played_time", -1}}.dump(), 400, "bad_field"},
        {"a played time not a number",
         Json{{"data", good}, {"description", ""}, {"played_time", "50"}}.dump(), 400, "bad_field"},
        {"reset not a flag",
         Json{{"data", good}, {"description", ""}, {"played_time", 50}, {"reset", 1}}.dump(), 400,
         "bad_field"},
        {"a save the game refuses",
         Json{{"data", "1%2%3"}, {"description", ""}, {"played_time", 50}}.dump(), 422,
         "invalid_save"},
        {"a wave out of a save's range",
         Json{{"data", farWave}, {"description", ""}, {"played_time", 50}}.dump(), 422,
         "invalid_save"},
        {"a description too long",
         Json{{"data", good}, {"description", std::string(300, 'x')}, {"played_time", 50}}.dump(),
         400, "bad_field"},
        {"a field given twice",
         R"({"data":")" + good + R"(","description":"","played_time":50,"played_time":9e300})", 400,
         "duplicate_field"},
        {"a NUL byte in the save text",
         Json{{"data", good + std::string(1, '\0')}, {"description", ""}, {"played_time", 50}}
             .dump(),
         400, "bad_field"},
        {"a NUL byte in the description",
         Json{{"data", good}, {"description", std::string("a\0b", 3)}, {"played_time", 50}}.dump(),
         400, "bad_field"},
    };
    // A body over the cap is refused before it is read (body_limits_test.cpp).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer a = Ada().Put(SavePath(), c.body);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.Error(), c.error);
    }
    // Still 10 seconds at revision 1, so none of the bodies in the table replaced the save or
    // counted as a write.
    Answer stored = Ada().Get(SavePath());
    EXPECT_EQ(stored.body["played_time"], 10.0);
    EXPECT_EQ(stored.body["revision"], 1);
    // A name outside the allowed characters is no route at all.
    EXPECT_EQ(Ada().Put(ada_.Base() + "/saves/a%20b", Json::object()).status, 404);
}

// Posts 40, 20, 100 and 0 percent to one achievement: the kept value goes 40, 40, 100, 100.
TEST_F(Progress, AchievementsNeverDecreaseAndUnlockAtOneHundred) {
    const std::string path = ada_.Base() + "/achievements";
    EXPECT_EQ(Ada().Post(path, Json{{"id", "Wave_10"}, {"percent", 40}}).body["percent"], 40.0);
    // A lower percentage is answered with success and the kept value, not with an error.
    Answer lower = Ada().Post(path, Json{{"id", "Wave_10"}, {"percent", 20}});
    EXPECT_EQ(lower.body["percent"], 40.0);
    EXPECT_FALSE(lower.body["unlocked"]);
    EXPECT_TRUE(Ada().Post(path, Json{{"id", "Wave_10"}, {"percent", 100}}).body["unlocked"]);
    // Once unlocked, a later report of 0 does not lock it again.
    EXPECT_TRUE(Ada().Post(path, Json{{"id", "Wave_10"}, {"percent", 0}}).body["unlocked"]);
    // Covers both ends of the percent range, an id with a space and a missing percent. The check
    // takes any status from 400 up, but a failed connection, which Http reports as -1, still fails
    // it.
    for (const Json& bad : {Json{{"id", "x"}, {"percent", 101}}, Json{{"id", "x"}, {"percent", -1}},
                            Json{{"id", "a b"}, {"percent", 5}}, Json{{"id", "x"}}}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_GE(Ada().Post(path, bad).status, 400);
    }
    Answer list = Ada().Get(path);
    // One entry: the repeated posts updated a single row, and the refused id "x" left none behind.
    ASSERT_EQ(list.body["achievements"].size(), 1u);
    EXPECT_EQ(list.body["achievements"][0]["percent"], 100.0);
}

TEST_F(Progress, ScoresKeepEachPlayersBestAndRefuseWhatTheGameCannotReach) {
    const std::string path = "/v1/leaderboards/waves/scores";
    // Scores are also checked against the time a player has had. Without this, a player registered
    // a moment ago could be refused for 100000 as implausible, hiding the range check tested here.
    AgePlayers(server_->Pool());
    EXPECT_EQ(Ada().Post(path, Json{{"score", 40}}).body["best"], 40);
    EXPECT_EQ(Ada().Post(path, Json{{"score", 12}}).body["best"], 40);
    // The upper bound is inclusive: 100000 is taken and 100001, just below, is refused.
    EXPECT_EQ(Ada().Post(path, Json{{"score", 100000}}).body["best"], 100000);
    for (const Json& bad : {Json{{"score", 100001}}, Json{{"score", -1}}}) {
        Answer a = Ada().Post(path, bad);
        EXPECT_EQ(a.status, 422);
        EXPECT_EQ(a.Error(), "score_out_of_range");
    }
    // A score that is not a whole number gets 400, unlike the 422 for a whole number out of range.
    EXPECT_EQ(Ada().Post(path, Json{{"score", 1.5}}).status, 400);
    // This is 2^64 - 1, which becomes -1 when cast to int64_t. Expecting 400 and not the 422 that
    // -1 gets shows that it is not wrapped into a negative score.
    EXPECT_EQ(Ada().Post(path, Json{{"score", 18446744073709551615ull}}).status, 400);
    EXPECT_EQ(Count("SELECT score FROM scores"), 100000);
}

TEST_F(Progress, LeaderboardPagesGiveTheTopAndThePageAroundThePlayer) {
    // 30 players with scores 1..30; Ada has 12, rank 19.
    std::vector<Device> players;
    // Scores are all different, so the player with score s has rank 31 - s: 30 is first and Ada's
    // 12 is 19th.
    for (int i = 1; i <= 30; ++i) {
        Device d = i == 12 ? ada_ : Register(Port(), "P" + std::to_string(i));
        // Inside the loop because each newly registered player must be aged before posting a
        // score.
        AgePlayers(server_->Pool());
        Http(Port(), d.token).Post("/v1/leaderboards/waves/scores", Json{{"score", i}});
    }
    Answer top = Ada().Get("/v1/leaderboards/waves?limit=3");
    ASSERT_EQ(top.status, 200);
    ASSERT_EQ(top.body["entries"].size(), 3u);
    EXPECT_EQ(top.body["entries"][0]["score"], 30);
    EXPECT_EQ(top.body["entries"][0]["rank"], 1);
    EXPECT_EQ(top.body["entries"][0]["player"], "P30");
    EXPECT_EQ(top.body["total"], 30);
    // The player's own rank comes with the page even when, as here, the page does not reach it.
    EXPECT_EQ(top.body["player_rank"], 19);

    // Offset counts from zero and rank from one: skipping three entries starts at rank 4, whose
    // score is 31 - 4 = 27.
    Answer second = Ada().Get("/v1/leaderboards/waves?offset=3&limit=2");
    EXPECT_EQ(second.body["entries"][0]["rank"], 4);
    EXPECT_EQ(second.body["entries"][0]["score"], 27);

    Answer around = Ada().Get("/v1/leaderboards/waves/around-me?limit=5");
    ASSERT_EQ(around.body["entries"].size(), 5u);
    // Ada's rank 19 is position 18 from zero. Half of the limit 5, rounded down, is 2, so the page
    // starts at 18 - 2 = 16 and she stands at index 2 with two entries on each side.
    EXPECT_EQ(around.body["offset"], 16);
    EXPECT_EQ(around.body["entries"][2]["player"], "Ada");
    EXPECT_TRUE(around.body["entries"][2]["me"]);
    EXPECT_FALSE(around.body["entries"][1]["me"]);

    // A player with no score gets the top page and rank 0.
    const Device newcomer = Register(Port());
    Answer none = Http(Port(), newcomer.token).Get("/v1/leaderboards/waves/around-me?limit=2");
    EXPECT_EQ(none.body["player_rank"], 0);
    EXPECT_EQ(none.body["entries"][0]["rank"], 1);
    // Values just outside the range and text that is no number are refused, not clamped to the
    // nearest valid page.
    for (const char* bad : {"?limit=0", "?limit=101", "?offset=-1", "?limit=x"})
        EXPECT_EQ(Ada().Get(std::string("/v1/leaderboards/waves") + bad).status, 400) << bad;
}

// Two servers with separate pools stand in for two processes; what they share is the database.
TEST(ServerRate, APlayersRequestRateIsSharedByEveryServerProcess) {
    REQUIRE_CLUSTER();
    TestDatabase db;
    server::Limits limits;
    // With eight requests sent in turns to both servers, a shared count admits four, while a count
    // per server would admit all eight.
    limits.playerRequestsPerMinute = 4;
    limits.rateWindowSeconds = 3600;  // the count never starts over inside the test
    TestServer one(db.Conninfo(), limits);
    TestServer two(db.Conninfo(), limits);
    const Device ada = Register(one.Port());
    int admitted = 0;
    for (int i = 0; i < 4; ++i) {
        admitted += Http(one.Port(), ada.token).Get("/v1/me").status == 200;
        admitted += Http(two.Port(), ada.token).Get("/v1/me").status == 200;
    }
    EXPECT_EQ(admitted, 4);
    // A valid save, so the rate limit is the only reason to refuse it. The empty table below shows
    // that the refusal comes before the write.
    Answer refused = Http(two.Port(), ada.token)
                         .Put(ada.Base() + "/saves/Vorn_Save",
                              Json{{"data", SaveText(5)}, {"description", ""}, {"played_time", 5}});
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.Error(), "rate_limited");
    auto c = one.Pool().Acquire();
    EXPECT_EQ(c->Exec("SELECT count(*) FROM saved_games").Int(0, 0), 0);
    // Another player is not held back by Ada.
    const Device bob = Register(two.Port());
    // Bob registered on the other server, so this also shows that a token issued by one is
    // accepted by both.
    EXPECT_EQ(Http(one.Port(), bob.token).Get("/v1/me").status, 200);
}

}  // namespace
}  // namespace server_test

namespace server_test {
namespace {

// Plausibility: the play time is the save's own, grows no faster than the game's clock, and a
// score needs the time to reach it. A refused save never blocks the honest ones after it.
TEST_F(Progress, ImplausibleSavesAndScoresAreRefusedAndNeverBlockHonestOnes) {
    // Unlike PutSave, sends the played_time field and the text's play time separately, so the two
    // can disagree.
    const auto put = [&](double sent, float inText, int wave = 3) {
        return Ada().Put(
            SavePath(),
            Json{{"data", SaveText(inText, wave)}, {"description", ""}, {"played_time", sent}});
    };
    struct Case {
        const char* what;
        double sent;
        float inText;
        int status;
        const char* error;
    };
    // A played_time outside the allowed range gets 400 on its own; one inside the range that
    // disagrees with the text gets 422. 3e6 seconds is about 35 days, so it passes the range and
    // fails against the text's 3. 4e8 is over twelve years and fails although the text agrees.
    // Minus zero compares equal to zero, so a plain "less than zero" test would miss it.
    const Case first[] = {
        {"an absurd time", 1e308, 3, 400, "bad_field"},
        {"a time far from the text's", 3e6, 3, 422, "implausible_save"},
        {"a time a little off the text's", 3.5, 3, 422, "implausible_save"},
        {"minus zero", -0.0, 0, 400, "bad_field"},
        {"a negative time", -3, 3, 400, "bad_field"},
        {"more than ten years", 4e8, 4e8f, 400, "bad_field"},
    };
    for (const Case& c : first) {
        SCOPED_TRACE(c.what);
        Answer a = put(c.sent, c.inText);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.Error(), c.error);
    }
    EXPECT_EQ(Count("SELECT count(*) FROM saved_games"), 0);
    // The text's seven digits are close enough.
    ASSERT_EQ(put(1000.0001, 1000.0001f, 20).status, 200);
    // Just now saved at 1,000 s: 5 minutes' margin, then no more.
    EXPECT_EQ(put(1290, 1290).status, 200);
    // The save at 1290 was 290 seconds past the stored 1000, inside the 300-second margin. This
    // one is 710 past 1290 with almost no time gone by.
    Answer fast = put(2000, 2000);
    EXPECT_EQ(fast.status, 422);
    EXPECT_EQ(fast.Error(), "implausible_save");
    // Time passes (an hour ago): four times that is allowed.
    {
        // The inner scope lets go of the connection before the next request needs the server's
        // pool.
        auto c = server_->Pool().Acquire();
        c->Exec("UPDATE saved_games SET received_at = now() - interval '1 hour'");
    }
    // One hour at four times speed allows 14400 seconds more, up to 15690. The save claims 15680,
    // and passes even though the one at 2000 was refused before it.
    EXPECT_EQ(put(1290 + 4 * 3600 - 10, 1290 + 4 * 3600 - 10).status, 200);
    EXPECT_EQ(Ada().Get(SavePath()).body["played_time"], double(float(1290 + 4 * 3600 - 10)));

    // Scores: the stored save holds wave 3 now (the last one), and no time has passed.
    const std::string board = "/v1/leaderboards/waves/scores";
    // Not aged and without a save, so this player has next to nothing to support a high score.
    const Device newcomer = Register(Port(), "New");
    Answer top = Http(Port(), newcomer.token).Post(board, Json{{"score", 500}});
    // Also 422, but 500 lies within the accepted score range, so the error text is what tells this
    // refusal from score_out_of_range.
    EXPECT_EQ(top.status, 422);
    EXPECT_EQ(top.Error(), "implausible_score");
    EXPECT_EQ(Http(Port(), newcomer.token).Post(board, Json{{"score", 1}}).status, 200);
    // One wave past the stored save is allowed: with wave 3 saved, 4 passes and 5 does not.
    EXPECT_EQ(Ada().Post(board, Json{{"score", 4}}).status, 200);
    EXPECT_EQ(Ada().Post(board, Json{{"score", 5}}).Error(), "implausible_score");
    // Neither the newcomer's 500 nor Ada's 5 reached the table.
    EXPECT_EQ(Count("SELECT max(score) FROM scores"), 4);
}

}  // namespace
}  // namespace server_test

namespace server_test {
namespace {

// Replaces the whole SetUp without calling the base one, because limits are handed to TestServer
// at construction. The cluster check therefore has to be repeated here.
class StorageCaps : public Progress {
  protected:
    void SetUp() override {
        REQUIRE_CLUSTER();
        db_ = std::make_unique<TestDatabase>();
        server::Limits l;
        l.savesPerPlayer = 2;
        l.boardsPerPlayer = 2;
        l.achievementsPerPlayer = 2;
        l.registrationsPerAddress = 3;
        server_ = std::make_unique<TestServer>(db_->Conninfo(), l);
        ada_ = Register(Port(), "Ada");
        // Keeps the plausibility rule out of the way, so a refused score can be put down to the
        // cap.
        AgePlayers(server_->Pool());
    }
};

TEST_F(StorageCaps, EachCapIsAClearRefusalAndWhatIsKeptStillChanges) {
    const Json save{{"data", SaveText(5)}, {"description", ""}, {"played_time", 5}};
    EXPECT_EQ(Ada().Put(ada_.Base() + "/saves/One", save).status, 200);
    EXPECT_EQ(Ada().Put(ada_.Base() + "/saves/Two", save).status, 200);
    Answer third = Ada().Put(ada_.Base() + "/saves/Three", save);
    EXPECT_EQ(third.status, 413);
    EXPECT_EQ(third.Error(), "storage_full");
    // The message must say which cap was hit, as the error code is the same for saves, scores and
    // achievements. The default "" makes a missing message a failed check and not an exception.
    EXPECT_NE(third.body.value("message", "").find("saved-game names"), std::string::npos);
    EXPECT_EQ(Ada().Put(ada_.Base() + "/saves/One", save).status, 200);  // an old name: fine

    const std::string achievements = ada_.Base() + "/achievements";
    for (const char* id : {"a", "b"})
        EXPECT_EQ(Ada().Post(achievements, Json{{"id", id}, {"percent", 5}}).status, 200);
    EXPECT_EQ(Ada().Post(achievements, Json{{"id", "c"}, {"percent", 5}}).Error(), "storage_full");
    // At the cap, a known id can still go up from 5 to 50; only a new id needs a free place.
    EXPECT_EQ(Ada().Post(achievements, Json{{"id", "a"}, {"percent", 50}}).status, 200);

    // Board names need no setup: the first score posted to one is enough to use up a place.
    for (const char* board : {"b1", "b2"})
        EXPECT_EQ(
            Ada()
                .Post(std::string("/v1/leaderboards/") + board + "/scores", Json{{"score", 2}})
                .status,
            200);
    EXPECT_EQ(Ada().Post("/v1/leaderboards/b3/scores", Json{{"score", 2}}).Error(), "storage_full");
    // Two saves, two scores and two achievements: the refused third of each left no row, and the
    // updates added none.
    EXPECT_EQ(Count("SELECT count(*) FROM saved_games") + Count("SELECT count(*) FROM scores") +
                  Count("SELECT count(*) FROM achievements"),
              6);

    // Registrations from one address: three an hour here (Ada was the first).
    EXPECT_EQ(Http(Port()).Post("/v1/devices", Json::object()).status, 201);
    EXPECT_EQ(Http(Port()).Post("/v1/devices", Json::object()).status, 201);
    // The fourth registration from this address, counting Ada's. It gets 429, the rate refusal,
    // and not the 413 of a full store.
    Answer more = Http(Port()).Post("/v1/devices", Json::object());
    EXPECT_EQ(more.status, 429);
    EXPECT_EQ(more.Error(), "rate_limited");
    EXPECT_EQ(Count("SELECT count(*) FROM players"), 3);
}

}  // namespace
}  // namespace server_test
