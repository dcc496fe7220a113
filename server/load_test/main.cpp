// firewall-defence-load-test: many simulated players against a server on this machine. Each
// saves, reports achievements and scores and reads leaderboard pages; at the end every
// player's save is read back and checked to be its own and its newest.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "game/progress/save_string.h"

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Config {
    int port = 0;
    int players = 1000;
    int threads = 16;
    int maxRequests = 50000;
    int maxSeconds = 60;
    bool savesOnly = false;  // every request a save: the rate set beside pgbench's
};

struct Player {
    int64_t id = 0;
    std::string token;
    // Also the source of the next sequence number; 0 means none has been acknowledged yet.
    int lastSaved = 0;  // the newest save the server acknowledged
};

// A save that names its player: the second currency holds the player's id.
std::string SaveOf(int64_t player, int sequence) {
    SaveRecord r;
    r.stamp = 638396640000000000;
    // The sequence travels as the playtime, which the check at the end compares with lastSaved. A
    // float holds whole numbers exactly up to 16,777,216, far beyond the default request limit.
    r.totalPlaytime = float(sequence);
    r.highestWaveCompleted = sequence % 1000;
    r.currencies[1] = int32_t(player);
    return FormatSaveString(r);
}

bool ParseArgs(int argc, char** argv, Config& c) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const int v = std::atoi(argv[i + 1]);
        // atoi yields 0 for text that is not a number, so this refuses it along with zero and
        // negative values. As a result --saves-only is switched off by leaving it out, not by
        // passing 0.
        if (v <= 0) return false;
        if (a == "--port") {
            c.port = v;
        } else if (a == "--players") {
            c.players = v;
        } else if (a == "--threads") {
            c.threads = v;
        } else if (a == "--max-requests") {
            c.maxRequests = v;
        } else if (a == "--max-seconds") {
            c.maxSeconds = v;
        } else if (a == "--saves-only") {
            c.savesOnly = v == 1;
        } else {
            return false;
        }
    }
    // The program name plus complete pairs makes argc odd; an even count means a flag without its
    // value.
    return c.port > 0 && argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
    Config cfg;
    if (!ParseArgs(argc, argv, cfg)) {
        std::fprintf(stderr,
                     "usage: firewall-defence-load-test --port P [--players N] [--threads N] "
                     "[--max-requests N] [--max-seconds S] [--saves-only 1]\n"
                     "Only ever against 127.0.0.1.\n");
        return 2;
    }
    // Sized before any thread starts and never resized, so references to its elements stay valid.
    // Each worker touches its own elements only, which is why no lock guards them.
    std::vector<Player> players(size_t(cfg.players));
    {
        httplib::Client c("127.0.0.1", cfg.port);
        for (Player& p : players) {
            auto r = c.Post("/v1/devices", "{}", "application/json");
            if (!r || r->status != 201) {
                std::fprintf(stderr, "load-test: registration failed\n");
                return 1;
            }
            const Json j = Json::parse(r->body);
            p.id = j["player"];
            p.token = j["token"];
        }
    }

    std::atomic<int> issued{0};
    std::atomic<int> failed{0};
    // Protects latencies, the one container that the workers share for writing.
    std::mutex latencyMutex;
    std::vector<double> latencies;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(cfg.maxSeconds);
    std::vector<std::thread> workers;
    for (int t = 0; t < cfg.threads; ++t) {
        workers.emplace_back([&, t] {
            httplib::Client c("127.0.0.1", cfg.port);
            c.set_read_timeout(10, 0);
            std::vector<double> mine;
            // Each thread serves its own players, so one player's saves stay in order.
            for (int round = 1;; ++round) {
                // Steps through the players by thread count: with 16 threads, thread 3 serves
                // players 3, 19, 35 and so on, and no player belongs to two threads.
                for (size_t i = size_t(t); i < players.size(); i += size_t(cfg.threads)) {
                    Player& p = players[i];
                    const std::string base = "/v1/players/" + std::to_string(p.id);
                    const httplib::Headers auth{{"Authorization", "Bearer " + p.token}};
                    // The rounds cycle through save, achievement, save, leaderboard. Round 1 is a
                    // save, so a player normally has one stored before its first score is sent.
                    const int kind = cfg.savesOnly ? 1 : round % 4;
                    // fetch_add returns the number before the increment, so at most maxRequests
                    // claims go through, however the threads interleave. The deadline is looked at
                    // between requests and does not cut one short.
                    if (issued.fetch_add(1) >= cfg.maxRequests || Clock::now() > deadline) {
                        std::lock_guard lock(latencyMutex);
                        // Samples are gathered per thread and merged once on leaving, so the
                        // workers do not wait for each other's lock while being timed.
                        latencies.insert(latencies.end(), mine.begin(), mine.end());
                        return;
                    }
                    const auto t0 = Clock::now();
                    // A save that was not acknowledged leaves lastSaved alone, and the next
                    // attempt uses the same number again.
                    const int seq = p.lastSaved + 1;
                    auto send = [&]() -> httplib::Result {
                        if (kind == 1 || kind == 3) {
                            const Json body{{"data", SaveOf(p.id, seq)},
                                            {"description", "load"},
                                            {"played_time", seq}};
                            return c.Put(base + "/saves/Vorn_Save", auth, body.dump(),
                                         "application/json");
                        }
                        if (kind == 2) {
                            const Json body{{"id", "achievement_loot_100"},
                                            {"percent", std::min(round, 100)}};
                            return c.Post(base + "/achievements", auth, body.dump(),
                                          "application/json");
                        }
                        // The wave of the last save: what the time played allows.
                        if (round % 8 == 0) {
                            return c.Post("/v1/leaderboards/leaderboard_highest_wave/scores", auth,
                                          Json{{"score", p.lastSaved % 1000}}.dump(),
                                          "application/json");
                        }
                        const std::string page = (p.id % 2) ? "/around-me?limit=10" : "?limit=10";
                        return c.Get("/v1/leaderboards/leaderboard_highest_wave" + page, auth);
                    };
                    httplib::Result r = send();
                    // Only a reply saying "stored" moves the number forward. A 200 without it is
                    // not counted as failed, but the save is not expected back either.
                    if ((kind == 1 || kind == 3) && r && r->status == 200 &&
                        Json::parse(r->body).value("stored", false))
                        p.lastSaved = seq;
                    // The measured time includes building the request body and, for saves, parsing
                    // the reply.
                    mine.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                    if (!r || r->status != 200) ++failed;
                }
            }
        });
    }
    // After the joins, players and latencies can be read without a lock.
    for (auto& w : workers) w.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    // Every save read back: its own player's, and the newest one acknowledged.
    int lost = 0, misdirected = 0, saved = 0;
    httplib::Client c("127.0.0.1", cfg.port);
    for (const Player& p : players) {
        if (p.lastSaved == 0) continue;
        ++saved;
        const httplib::Headers auth{{"Authorization", "Bearer " + p.token}};
        auto r = c.Get("/v1/players/" + std::to_string(p.id) + "/saves/Vorn_Save", auth);
        SaveRecord record;
        // An absent or unreadable save counts as lost. Ownership is compared before age, so
        // another player's save is reported as misdirected whatever its sequence. The id is
        // narrowed to 32 bits exactly as SaveOf did.
        if (!r || r->status != 200 ||
            !ParseSaveString(Json::parse(r->body).value("data", ""), record)) {
            ++lost;
        } else if (record.currencies[1] != int32_t(p.id)) {
            ++misdirected;
        } else if (record.totalPlaytime < float(p.lastSaved)) {
            ++lost;
        }
    }
    std::sort(latencies.begin(), latencies.end());
    auto pct = [&](double q) {
        // Relies on the sort above. With 1001 samples p99 is index 990; with none the result is 0.
        return latencies.empty() ? 0.0 : latencies[size_t(q * double(latencies.size() - 1))];
    };
    std::printf("players            %d\n", cfg.players);
    // Counts the samples, not issued, which also includes the claims that made the workers stop.
    std::printf("requests           %zu in %.1f s\n", latencies.size(), seconds);
    std::printf("requests/second    %.0f\n", double(latencies.size()) / seconds);
    std::printf("latency p50        %.2f ms\n", pct(0.50));
    std::printf("latency p99        %.2f ms\n", pct(0.99));
    std::printf("failed requests    %d\n", failed.load());
    std::printf("players with saves %d\n", saved);
    std::printf("lost saves         %d\n", lost);
    std::printf("misdirected saves  %d\n", misdirected);
    return lost == 0 && misdirected == 0 && failed == 0 ? 0 : 1;
}
