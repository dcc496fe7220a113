// The schema's migrations. Never edit a published one: add the next.
#include "server/migrations.h"

#include <array>
#include <string>

namespace server {
namespace {

// Brings a PostgreSQL schema up to the newest version by running numbered scripts in order.
// Migrate first makes the schema_migrations table, then gives each version its own transaction, in
// which the script and its row in that table are committed together. Each of these transactions
// begins by taking the same advisory lock, so servers starting together take turns, and the later
// one finds the rows and skips the scripts.
constexpr int64_t kMigrationLock = 0x46440001;  // any fixed key shared by every server

constexpr std::array<const char*, 4> kMigrations{
    // 1: players, their devices, saved games, achievements, scores, link codes, rate counters.
    R"sql(
CREATE TABLE players (
    id BIGSERIAL PRIMARY KEY,
    name TEXT NOT NULL,
    created_at TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE TABLE devices (
    id BIGSERIAL PRIMARY KEY,
    player_id BIGINT NOT NULL REFERENCES players(id),
    token_hash TEXT NOT NULL UNIQUE,
    created_at TIMESTAMPTZ NOT NULL DEFAULT now(),
    revoked_at TIMESTAMPTZ
);
CREATE INDEX devices_player ON devices(player_id);
CREATE TABLE saved_games (
    player_id BIGINT NOT NULL REFERENCES players(id),
    name TEXT NOT NULL,
    data TEXT NOT NULL,
    description TEXT NOT NULL,
    played_time DOUBLE PRECISION NOT NULL,
    game_version TEXT NOT NULL,
    revision BIGINT NOT NULL,
    received_at TIMESTAMPTZ NOT NULL,
    PRIMARY KEY (player_id, name)
);
CREATE TABLE achievements (
    player_id BIGINT NOT NULL REFERENCES players(id),
    id TEXT NOT NULL,
    percent DOUBLE PRECISION NOT NULL,
    unlocked BOOLEAN NOT NULL,
    PRIMARY KEY (player_id, id)
);
CREATE TABLE scores (
    board TEXT NOT NULL,
    player_id BIGINT NOT NULL REFERENCES players(id),
    score BIGINT NOT NULL,
    achieved_at TIMESTAMPTZ NOT NULL,
    PRIMARY KEY (board, player_id)
);
CREATE INDEX scores_rank ON scores(board, score DESC, achieved_at, player_id);
CREATE TABLE link_codes (
    code_hash TEXT PRIMARY KEY,
    player_id BIGINT NOT NULL REFERENCES players(id),
    expires_at TIMESTAMPTZ NOT NULL,
    used_at TIMESTAMPTZ,
    tries INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE rate_counters (
    bucket TEXT NOT NULL,
    window_start BIGINT NOT NULL,
    hits INTEGER NOT NULL,
    PRIMARY KEY (bucket, window_start)
);
)sql",
    // 2: rate rows know when they expire, so any server can delete anyone's old ones.
    R"sql(
ALTER TABLE rate_counters ADD COLUMN expires_at BIGINT NOT NULL DEFAULT 0;
CREATE INDEX rate_counters_expiry ON rate_counters(expires_at);
)sql",
    // 3: each save's highest wave, the base a score is checked against.
    R"sql(
ALTER TABLE saved_games ADD COLUMN highest_wave INTEGER NOT NULL DEFAULT 0;
)sql",
    // 4: how many entries of each board hold each score and each block of 256 scores.
    R"sql(
CREATE TABLE board_score_counts (
    board TEXT NOT NULL,
    score BIGINT NOT NULL,
    entries BIGINT NOT NULL,
    PRIMARY KEY (board, score)
);
CREATE TABLE board_block_counts (
    board TEXT NOT NULL,
    block BIGINT NOT NULL,
    entries BIGINT NOT NULL,
    PRIMARY KEY (board, block)
);
INSERT INTO board_score_counts SELECT board, score, count(*) FROM scores GROUP BY board, score;
INSERT INTO board_block_counts
    SELECT board, score / 256, count(*) FROM scores GROUP BY board, score / 256;
)sql",
};

}  // namespace

int LatestSchemaVersion() {
    return int(kMigrations.size());
}

int SchemaVersion(PgConnection& db) {
    // to_regclass gives NULL for an absent table instead of an error, so a new database returns 0
    // here and does not fail on the query below.
    PgResult exists = db.Exec("SELECT to_regclass('schema_migrations') IS NOT NULL");
    if (!exists.Bool(0, 0)) return 0;
    // MAX over an empty table is NULL, which COALESCE turns into 0.
    PgResult v = db.Exec("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    return int(v.Int(0, 0));
}

int Migrate(PgConnection& db) {
    {
        PgTransaction t(db);
        db.Exec("SELECT pg_advisory_xact_lock($1)", {std::to_string(kMigrationLock)});
        db.Exec(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
            "applied_at TIMESTAMPTZ NOT NULL DEFAULT now())");
        t.Commit();
    }
    for (int version = 1; version <= LatestSchemaVersion(); ++version) {
        PgTransaction t(db);
        // A migration may rewrite a large table: the request bounds do not apply.
        db.Exec("SET LOCAL statement_timeout = 0");
        db.Exec("SET LOCAL lock_timeout = 0");
        db.Exec("SELECT pg_advisory_xact_lock($1)", {std::to_string(kMigrationLock)});
        PgResult done = db.Exec("SELECT 1 FROM schema_migrations WHERE version = $1",
                                {std::to_string(version)});
        if (done.Rows() == 0) {
            db.ExecScript(kMigrations[size_t(version - 1)]);
            db.Exec("INSERT INTO schema_migrations (version) VALUES ($1)",
                    {std::to_string(version)});
        }
        t.Commit();
    }
    return SchemaVersion(db);
}

}  // namespace server
