// firewall-defence-board-bench: a leaderboard of many entries (made in the database with
// generate_series), then its top, a far page and the page around a player read through a
// server on this machine, one at a time and sixteen at once beside /healthz.
//   firewall-defence-board-bench --port P --database CONNINFO [--entries N] [--requests N]
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/board_index.h"
#include "server/pg.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

// Names the board in the database rows and in the request paths alike. Fill deletes and rebuilds
// counts for this name, so it must not be the name of a board that players use.
constexpr const char* kBoard = "bench";

struct Config {
    int port = 0;
    std::string database;
    int64_t entries = 10'000'000;
    int requests = 300;
};

double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

struct Figures {
    double p50 = 0, p99 = 0, worst = 0;
};

// Takes its own copy, so sorting leaves the caller's samples in order. The percentiles are picked
// by index without interpolation: with 300 samples p50 is v[150], p99 is v[296] (0.99 * 299 =
// 296.01, cut down) and worst is v[299]. No samples give three zeros.
Figures Of(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[size_t(0.99 * double(v.size() - 1))], v.back()};
}

// Players and one entry each; scores spread over the whole range, about a hundred per score.
void Fill(server::PgConnection& db, int64_t entries) {
    // A second run adds just what is missing. Since main inserts one more entry after this, a
    // rerun with the same --entries finds enough rows and returns without touching the counts.
    const int64_t have =
        db.Exec("SELECT count(*) FROM scores WHERE board = $1", {kBoard}).Int(0, 0);
    if (have >= entries) return;
    const auto t0 = Clock::now();
    const std::string n = std::to_string(entries - have);
    // Set outside the transaction, so it holds for the rest of this connection: the bulk inserts
    // and the ANALYZE calls may run for minutes.
    db.Exec("SET statement_timeout = 0");
    // The temporary table is dropped on commit. Without an open transaction it would be gone as
    // soon as the statement creating it ended.
    db.Exec("BEGIN");
    db.Exec(
        "CREATE TEMP TABLE bench_players ON COMMIT DROP AS WITH made AS ("
        "INSERT INTO players (name, created_at) SELECT 'Bench ' || g, now() - interval '30 days' "
        "FROM generate_series(1, " +
        n + ") g RETURNING id) SELECT id FROM made");
    // Multiplying by 7919, which shares no factor with 100001, gives neighbouring ids distant
    // scores: id 1 gets 7919 and id 13 gets 102947 % 100001 = 2946. Any 100,001 consecutive ids
    // cover each score from 0 to 100,000 once.
    db.Exec(
        "INSERT INTO scores (board, player_id, score, achieved_at) "
        "SELECT $1, id, (id * 7919) % 100001, now() - make_interval(secs => id % 86400) "
        "FROM bench_players",
        {kBoard});
    // The rows above went in without MoveScoreCount, so both count tables are rebuilt from scores.
    // Committing them together with the rows keeps ranks and pages from seeing one without the
    // other.
    db.Exec("DELETE FROM board_score_counts WHERE board = $1", {kBoard});
    db.Exec("DELETE FROM board_block_counts WHERE board = $1", {kBoard});
    db.Exec(
        "INSERT INTO board_score_counts SELECT board, score, count(*) FROM scores "
        "WHERE board = $1 GROUP BY board, score",
        {kBoard});
    // The integer division must match the one in MoveScoreCount and BoardRank: score 50000 belongs
    // to block 195.
    db.Exec(
        "INSERT INTO board_block_counts SELECT board, score / $2, count(*) FROM scores "
        "WHERE board = $1 GROUP BY board, score / $2",
        {kBoard, std::to_string(server::kScoreBlock)});
    db.Exec("COMMIT");
    // The planner's statistics would otherwise still describe the tables before the bulk insert,
    // and the timings could measure a poor plan.
    db.Exec("ANALYZE scores");
    db.Exec("ANALYZE players");
    std::printf("board entries      %lld (filled in %.0f s)\n", (long long)entries, Ms(t0) / 1000);
}

bool ParseArgs(int argc, char** argv, Config& c) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--port") {
            c.port = std::stoi(v);
        } else if (a == "--database") {
            c.database = v;
        } else if (a == "--entries") {
            c.entries = std::stoll(v);
        } else if (a == "--requests") {
            c.requests = std::stoi(v);
        } else {
            return false;
        }
    }
    // The port starts at 0, so leaving out --port fails here and main prints the usage.
    return c.port > 0 && c.entries > 0 && c.requests > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Config cfg;
    if (!ParseArgs(argc, argv, cfg)) {
        std::fprintf(stderr,
                     "usage: firewall-defence-board-bench --port P --database CONNINFO "
                     "[--entries N] [--requests N]\n");
        return 2;
    }
    try {
        // This must be the database the server itself uses: the player registered over HTTP below
        // is updated here by id.
        server::PgConnection db(cfg.database);
        Fill(db, cfg.entries);
        // One player of the board, in its middle, signed in through the server.
        httplib::Client http("127.0.0.1", cfg.port);
        http.set_read_timeout(30, 0);
        auto made = http.Post("/v1/devices", "{}", "application/json");
        if (!made || made->status != 201) {
            std::fprintf(stderr, "board bench: cannot register a player\n");
            return 1;
        }
        const Json device = Json::parse(made->body);
        const int64_t me = device["player"];
        const httplib::Headers auth{
            {"Authorization", "Bearer " + device["token"].get<std::string>()}};
        // The entry and its count are committed together, as the count tables must always agree
        // with the rows in scores. The -1 tells MoveScoreCount that no earlier score has to be
        // taken away.
        db.Exec("BEGIN");
        db.Exec("UPDATE players SET created_at = now() - interval '30 days' WHERE id = $1",
                {std::to_string(me)});
        db.Exec(
            "INSERT INTO scores (board, player_id, score, achieved_at) VALUES ($1, $2, 50000, "
            "now())",
            {kBoard, std::to_string(me)});
        server::MoveScoreCount(db, kBoard, -1, 50000);
        db.Exec("COMMIT");

        const std::string base = std::string("/v1/leaderboards/") + kBoard;
        // Multiplies before dividing, so small boards keep their precision: 10,000,000 entries
        // give offset 9,000,000, and 15 give 13.
        const std::string far =
            base + "?offset=" + std::to_string(cfg.entries * 9 / 10) + "&limit=10";
        const std::pair<const char*, std::string> kinds[] = {
            {"top", base + "?limit=10"}, {"far", far}, {"around-me", base + "/around-me?limit=10"}};
        std::atomic<int> failed{0};
        for (const auto& [name, path] : kinds) {
            std::vector<double> ms;
            for (int i = 0; i < cfg.requests; ++i) {
                const auto t0 = Clock::now();
                auto r = http.Get(path, auth);
                ms.push_back(Ms(t0));
                // Adds 1 when no response came or the status is not 200. The time of a failed
                // request stays among the samples.
                failed += !r || r->status != 200;
            }
            const Figures f = Of(ms);
            std::printf("board %-12s p50 %.2f ms  p99 %.2f ms  worst %.2f ms\n", name, f.p50, f.p99,
                        f.worst);
        }
        // Sixteen far pages at once, and /healthz beside them.
        std::atomic<bool> done{false};
        std::vector<std::thread> readers;
        std::atomic<int> pages{0};
        for (int t = 0; t < 16; ++t) {
            readers.emplace_back([&] {
                // Each thread needs a client of its own, because one httplib client sends its
                // requests one after another.
                httplib::Client c("127.0.0.1", cfg.port);
                c.set_read_timeout(30, 0);
                while (!done) {
                    auto r = c.Get(far, auth);
                    failed += !r || r->status != 200;
                    ++pages;
                }
            });
        }
        std::vector<double> health;
        httplib::Client h("127.0.0.1", cfg.port);
        for (int i = 0; i < cfg.requests; ++i) {
            const auto t0 = Clock::now();
            auto r = h.Get("/healthz");
            health.push_back(Ms(t0));
            failed += !r || r->status != 200;
            // The pause spreads the probes over the load: 300 requests cover at least 1.5 seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Must come before the joins, since the readers loop until they see it. Each one still
        // finishes the request it is in.
        done = true;
        for (auto& t : readers) t.join();
        const Figures f = Of(health);
        std::printf("healthz beside 16  p50 %.2f ms  p99 %.2f ms  worst %.2f ms (%d far pages)\n",
                    f.p50, f.p99, f.worst, pages.load());
        std::printf("board failures     %d\n", failed.load());
        return failed == 0 ? 0 : 1;
    } catch (const server::PgError& e) {
        std::fprintf(stderr, "board bench: %s\n", e.what());
        return 1;
    }
}
