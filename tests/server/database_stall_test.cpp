// A stalled database: a held lock or an exhausted pool answers 503 with Retry-After within the
// bounds, /healthz never waits, /readyz names what is missing, and the failure is logged.
#include "tests/server/server_fixture.h"

namespace server_test {
namespace {

// Short limits, so a stall turns into an answer while the test waits. The lock limit (300 ms) lies
// below the statement limit (1000 ms), so a statement stuck on a lock ends with the lock error and
// not the statement timeout.
server::Limits Tight() {
    server::Limits l;
    l.dbLockMs = 300;
    l.dbStatementMs = 1000;
    l.dbAcquireMs = 400;
    return l;
}

// One value fills both the save text and `played_time`, so the two agree in each request sent
// here.
Json SaveBody(double played) {
    return Json{{"data", SaveText(float(played))},
                {"description", ""},
                {"played_time", played},
                {"game_version", "0.1.0"}};
}

TEST(DatabaseStall, ALockedTableAnswers503WithRetryAfterAndHealthStillAnswers) {
    REQUIRE_CLUSTER();
    TestDatabase db;
    TestServer s(db.Conninfo(), Tight());
    const Device ada = Register(s.Port());
    // A connection of its own, outside the server's pool: the table is locked while the pool still
    // has sessions to lend.
    server::PgConnection locker(db.Conninfo());
    locker.Exec("BEGIN");
    // The lock lasts until its transaction ends, hence the BEGIN before it. ACCESS EXCLUSIVE
    // conflicts with every other lock mode, so even a plain read of this table would wait.
    locker.Exec("LOCK TABLE saved_games IN ACCESS EXCLUSIVE MODE");

    ::testing::internal::CaptureStderr();
    Answer stalled = Http(s.Port(), ada.token).Put(ada.Base() + "/saves/Vorn_Save", SaveBody(5));
    EXPECT_EQ(stalled.status, 503);
    EXPECT_EQ(stalled.Error(), "database_busy");
    EXPECT_EQ(stalled.retryAfter, "2");
    EXPECT_EQ(Http(s.Port()).Get("/healthz").status, 200);
    EXPECT_EQ(Http(s.Port()).Get("/readyz").status, 200);  // the rest of the database answers
    // Leaves time for the log line to reach stderr before the capture ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string log = ::testing::internal::GetCapturedStderr();
    const size_t line = log.find("\"event\":\"database_error\"");
    ASSERT_NE(line, std::string::npos) << log;
    // 55P03 is PostgreSQL's lock_not_available, which a lock timeout raises; a cancelled statement
    // would give 57014.
    EXPECT_NE(log.find("\"sqlstate\":\"55P03\""), std::string::npos) << log;
    EXPECT_EQ(log.find(ada.token), std::string::npos);

    // Ending the transaction frees the table, and the same request must now go through: the stall
    // left nothing behind that blocks it.
    locker.Exec("ROLLBACK");
    Answer after = Http(s.Port(), ada.token).Put(ada.Base() + "/saves/Vorn_Save", SaveBody(5));
    EXPECT_EQ(after.status, 200) << after.body.dump();
}

TEST(DatabaseStall, AnExhaustedPoolIs503AndReadinessNamesThePool) {
    REQUIRE_CLUSTER();
    TestDatabase db;
    TestServer s(db.Conninfo(), Tight());
    const Device ada = Register(s.Port());
    {
        // The leases live in this inner scope, so the pool has its sessions back before the last
        // two checks.
        std::vector<server::PgPool::Lease> held;
        // The loop has to take every session of the pool. If the pool were made larger than eight,
        // the requests below would find a free one and succeed.
        for (int i = 0; i < 8; ++i) held.push_back(s.Pool().Acquire());
        Answer busy = Http(s.Port(), ada.token).Get("/v1/me");
        EXPECT_EQ(busy.status, 503);
        EXPECT_EQ(busy.Error(), "database_busy");
        EXPECT_FALSE(busy.retryAfter.empty());
        Answer ready = Http(s.Port()).Get("/readyz");
        EXPECT_EQ(ready.status, 503);
        EXPECT_EQ(ready.body["missing"], Json::array({"pool"})) << ready.body.dump();
        EXPECT_EQ(Http(s.Port()).Get("/healthz").status, 200);
    }
    EXPECT_EQ(Http(s.Port()).Get("/readyz").status, 200);
    EXPECT_EQ(Http(s.Port(), ada.token).Get("/v1/me").status, 200);
}

TEST(DatabaseStall, ALostDatabaseIsNamedByReadiness) {
    REQUIRE_CLUSTER();
    // Held by pointer so that the database can be dropped while the server is still running.
    auto db = std::make_unique<TestDatabase>();
    TestServer s(db->Conninfo(), Tight());
    db.reset();  // dropped WITH (FORCE): every pooled session is gone and none can reopen
    Answer ready = Http(s.Port()).Get("/readyz");
    EXPECT_EQ(ready.status, 503);
    EXPECT_EQ(ready.body["missing"], Json::array({"database"})) << ready.body.dump();
    Answer refused = Http(s.Port()).Post("/v1/devices", Json::object());
    EXPECT_EQ(refused.status, 503);
    // A lost database has its own error code, apart from the `database_busy` of a held lock or an
    // empty pool.
    EXPECT_EQ(refused.Error(), "database_unavailable");
    EXPECT_EQ(Http(s.Port()).Get("/healthz").status, 200);
}

}  // namespace
}  // namespace server_test

namespace server_test {
namespace {

// A full disk, as PostgreSQL reports it (SQLSTATE 53100), raised by a trigger on the saves.
TEST(DatabaseStall, AFullDiskIsSaidSoAndReadinessNamesTheDisk) {
    REQUIRE_CLUSTER();
    TestDatabase db;
    TestServer s(db.Conninfo(), Tight());
    const Device ada = Register(s.Port());
    server::PgConnection admin(db.Conninfo());
    // The error is raised BEFORE the row is written and only for `saved_games`, so the other
    // tables keep working. The device is registered before the trigger exists.
    admin.Exec(
        "CREATE FUNCTION disk_full() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
        "'could not extend file' USING ERRCODE = '53100'; END $$ LANGUAGE plpgsql");
    admin.Exec(
        "CREATE TRIGGER full_disk BEFORE INSERT OR UPDATE ON saved_games FOR EACH ROW "
        "EXECUTE FUNCTION disk_full()");
    Answer full = Http(s.Port(), ada.token).Put(ada.Base() + "/saves/Vorn_Save", SaveBody(5));
    EXPECT_EQ(full.status, 503);
    EXPECT_EQ(full.Error(), "disk_full");
    EXPECT_NE(full.body.value("message", "").find("disk is full"), std::string::npos);
    EXPECT_FALSE(full.retryAfter.empty());
    Answer ready = Http(s.Port()).Get("/readyz");
    EXPECT_EQ(ready.status, 503);
    EXPECT_EQ(ready.body["missing"], Json::array({"disk"})) << ready.body.dump();
    EXPECT_EQ(Http(s.Port()).Get("/healthz").status, 200);

    admin.Exec("DROP TRIGGER full_disk ON saved_games");
    // The write is repeated before readiness is asked again, so the last check follows a save that
    // succeeded.
    EXPECT_EQ(Http(s.Port(), ada.token).Put(ada.Base() + "/saves/Vorn_Save", SaveBody(5)).status,
              200);
    EXPECT_EQ(Http(s.Port()).Get("/readyz").status, 200);
}

}  // namespace
}  // namespace server_test
