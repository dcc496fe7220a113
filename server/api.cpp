// The routes and the checks every request passes; the request log.
#include "server/api.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "server/body_rules.h"
#include "server/json_reply.h"
#include "server/migrations.h"
#include "server/secrets.h"

namespace server {
namespace {

// Connects the HTTP routes to their handlers and puts the shared checks in front of them. Install
// registers everything; apart from the two health probes, each route goes through Guard, which
// leases a connection, counts the request against the address, authenticates and counts against
// the player where the route asks for it, and then runs the route's lambda. Routes with a player
// in the path also pass Owns. The pre-routing handler, Guard and the logger share two thread-local
// values, which give the log line its duration and player.
constexpr const char* kPlayer = R"(/v1/players/(\d{1,18}))";
// Capture 2 in the save routes, after the player. The class has no slash, so a name stays within
// one path segment.
constexpr const char* kSaveName = R"(([A-Za-z0-9_.\-]{1,100}))";
constexpr const char* kBoard = R"(/v1/leaderboards/([A-Za-z0-9_.\-]{1,64}))";

// What the log line of the request in this thread reports; httplib serves a request on one
// thread from routing to logging.
thread_local std::chrono::steady_clock::time_point requestStart;
// 0 means nobody signed in; the log line then leaves the player out.
thread_local int64_t requestPlayer = 0;

// One more hit in bucket $1's window of $2 seconds; the count so far.
constexpr const char* kCountSql =
    "INSERT INTO rate_counters AS r (bucket, window_start, hits, expires_at) "
    "VALUES ($1, floor(extract(epoch FROM now()) / $2)::bigint, 1, "
    "(floor(extract(epoch FROM now()) / $2)::bigint + 1) * $2) "
    "ON CONFLICT (bucket, window_start) DO UPDATE SET hits = r.hits + 1 RETURNING hits";

int64_t SteadySeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string Now() {
    char buf[32];
    const std::time_t t = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills the local struct, where gmtime would share one static buffer between the
    // request threads.
    gmtime_r(&t, &utc);
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

// One line per request. Only the method, the path, the status and who asked: never a header
// (the token) or a body (saves, link codes).
void LogRequest(const httplib::Request& req, const httplib::Response& res,
                const std::string& address) {
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart)
            .count();
    // The duration is rounded to a tenth of a millisecond: 12.34 becomes 123.4, then 123, then
    // 12.3.
    Json line{{"time", Now()},        {"method", req.method}, {"path", req.path},
              {"status", res.status}, {"address", address},   {"ms", std::round(ms * 10) / 10}};
    if (requestPlayer) line["player"] = requestPlayer;
    // The path comes from the client and may hold invalid UTF-8, on which dump throws by default;
    // replace writes a substitute character instead.
    std::fprintf(stderr, "%s\n", line.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
}

}  // namespace

std::string Api::Address(const httplib::Request& req) const {
    const std::string peer = CanonicalAddress(req.remote_addr);
    if (!limits_.trustedProxies.empty() && InNetworks(limits_.trustedProxies, peer)) {
        const std::string told = CanonicalAddress(req.get_header_value("X-Real-IP"));
        if (!told.empty()) return told;
    }
    return peer.empty() ? req.remote_addr : peer;
}

int64_t Api::Count(PgConnection& c, const std::string& bucket, int windowSeconds) {
    PgResult hits = c.Exec(kCountSql, {bucket, std::to_string(windowSeconds)});
    if (hits.Int(0, 0) == 1) SweepRates(c);
    return hits.Int(0, 0);
}

void Api::SweepRates(PgConnection& c) {
    // Each new row deletes up to a hundred expired ones, whoever's: rows from addresses
    // never seen again go too, and the table stays as large as the live windows.
    c.Exec(
        "DELETE FROM rate_counters WHERE ctid IN (SELECT ctid FROM rate_counters "
        "WHERE expires_at <= extract(epoch FROM now()) LIMIT 100)");
}

void Api::RefuseRate(httplib::Response& res, int windowSeconds) {
    res.set_header("Retry-After", std::to_string(windowSeconds));
    Refuse(res, 429, "rate_limited", "too many requests, try again later");
}

bool Api::Admit(PgConnection& c, httplib::Response& res, const std::string& bucket, int limit,
                int windowSeconds) {
    if (Count(c, bucket, windowSeconds) <= limit) return true;
    RefuseRate(res, windowSeconds);
    return false;
}

bool Api::Below(PgConnection& c, httplib::Response& res, const std::string& bucket, int limit,
                int windowSeconds) {
    PgResult hits = c.Exec(
        "SELECT hits FROM rate_counters WHERE bucket = $1 AND "
        "window_start = floor(extract(epoch FROM now()) / $2)::bigint",
        {bucket, std::to_string(windowSeconds)});
    if (hits.Rows() == 0 || hits.Int(0, 0) < limit) return true;
    RefuseRate(res, windowSeconds);
    return false;
}

std::optional<std::string> Api::BearerHash(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view kBearer = "Bearer ";
    if (header.size() != kBearer.size() + 64 || header.compare(0, kBearer.size(), kBearer) != 0)
        return std::nullopt;
    return HashSecret(header.substr(kBearer.size()));
}

std::optional<Caller> Api::Authenticate(PgConnection& c, const httplib::Request& req) {
    const std::optional<std::string> hash = BearerHash(req);
    if (!hash) return std::nullopt;
    PgResult found = c.Exec(
        "SELECT id, player_id FROM devices WHERE token_hash = $1 AND revoked_at IS NULL", {*hash});
    if (found.Rows() != 1) return std::nullopt;
    return Caller{found.Int(0, 1), found.Int(0, 0)};
}

bool Api::SignedIn(const httplib::Request& req) {
    try {
        PgPool::Lease c = db_.Acquire();
        return Authenticate(*c, req).has_value();
    } catch (const PgError&) {
        return false;
    }
}

bool Api::Owns(const Caller& caller, const httplib::Request& req, httplib::Response& res) {
    // Compared as text, so 007 in the path does not pass for player 7.
    if (req.matches.size() > 1 && req.matches[1].str() == std::to_string(caller.player))
        return true;
    Refuse(res, 403, "forbidden", "this is another player's data");
    return false;
}

template <class Route>
void Api::Guard(const httplib::Request& req, httplib::Response& res, bool signedIn, Route route) {
    try {
        PgPool::Lease c = db_.Acquire();
        // The address's count, the token and the player's count in one round trip: a
        // request's time goes mostly to waiting for the database's answers.
        const std::optional<std::string> tokenHash =
            signedIn ? BearerHash(req) : std::optional<std::string>();
        PgResult gate = c->Exec(
            "WITH a AS (" + std::string(kCountSql) +
                "), d AS (SELECT id, player_id FROM devices WHERE token_hash = $3 AND "
                "revoked_at IS NULL), p AS (INSERT INTO rate_counters AS r (bucket, "
                "window_start, hits, expires_at) SELECT 'player:' || d.player_id, "
                "floor(extract(epoch FROM now()) / $2)::bigint, 1, "
                "(floor(extract(epoch FROM now()) / $2)::bigint + 1) * $2 FROM d "
                "ON CONFLICT (bucket, window_start) DO UPDATE SET hits = r.hits + 1 "
                "RETURNING hits) "
                "SELECT (SELECT hits FROM a), (SELECT id FROM d), (SELECT player_id FROM d), "
                "(SELECT hits FROM p)",
            {"address:" + Address(req), std::to_string(limits_.rateWindowSeconds), tokenHash});
        if (gate.Int(0, 0) == 1 || (!gate.IsNull(0, 3) && gate.Int(0, 3) == 1)) SweepRates(*c);
        if (gate.Int(0, 0) > limits_.addressRequestsPerMinute) {
            RefuseRate(res, limits_.rateWindowSeconds);
            return;
        }
        Caller caller;
        if (signedIn) {
            if (gate.IsNull(0, 1)) {
                res.set_header("WWW-Authenticate", "Bearer");
                Refuse(res, 401, "unauthorised", "a valid device token is required");
                return;
            }
            caller = Caller{gate.Int(0, 2), gate.Int(0, 1)};
            requestPlayer = caller.player;
            if (gate.Int(0, 3) > limits_.playerRequestsPerMinute) {
                RefuseRate(res, limits_.rateWindowSeconds);
                return;
            }
        }
        route(*c, caller);
        // A write went through: whatever filled the disk has been dealt with.
        if (req.method != "GET" && res.status < 300) diskFullAt_ = -1;
    } catch (const PgError& e) {
        DatabaseFailed(e, req, res);
    }
}

void Api::DatabaseFailed(const PgError& e, const httplib::Request& req, httplib::Response& res) {
    // Only the primary message: the detail lines can quote a row's values.
    Json line{{"time", Now()},    {"event", "database_error"}, {"method", req.method},
              {"path", req.path}, {"sqlstate", e.sqlState},    {"message", e.primary}};
    std::fprintf(stderr, "%s\n", line.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
    res.set_header("Retry-After", std::to_string(limits_.retryAfterSeconds));
    if (e.sqlState == kDiskFull) {
        diskFullAt_ = SteadySeconds();
        Refuse(res, 503, "disk_full", "the server's disk is full, try again later");
    } else if (e.sqlState == kPoolExhausted || e.sqlState == "57014" || e.sqlState == "55P03") {
        Refuse(res, 503, "database_busy", "the database is busy, try again");
    } else {
        Refuse(res, 503, "database_unavailable", "the database cannot be reached, try again");
    }
}

void Api::Ready(httplib::Response& res) {
    // Says what is missing: "pool" (no connection came free), "database" (none answers),
    // "schema" (not yet migrated), "disk" (a write failed on a full disk within the minute).
    Json missing = Json::array();
    int version = 0;
    try {
        PgPool::Lease c = db_.Acquire(std::min(limits_.dbAcquireMs, 500));
        version = SchemaVersion(*c);
        if (version != LatestSchemaVersion()) missing.push_back("schema");
    } catch (const PgError& e) {
        missing.push_back(e.sqlState == kPoolExhausted ? "pool" : "database");
    }
    const int64_t full = diskFullAt_.load();
    if (full >= 0 && SteadySeconds() - full < 60) missing.push_back("disk");
    if (missing.empty()) {
        Reply(res, 200, Json{{"status", "ready"}, {"schema", version}});
        return;
    }
    res.set_header("Retry-After", std::to_string(limits_.retryAfterSeconds));
    Reply(res, 503,
          Json{{"error", "not_ready"},
               {"message", "not ready: " + missing.dump()},
               {"missing", missing},
               {"schema", version}});
}

PgTimeouts SessionTimeouts(const Limits& limits) {
    PgTimeouts t;
    t.statementMs = limits.dbStatementMs;
    t.lockMs = limits.dbLockMs;
    t.acquireMs = limits.dbAcquireMs;
    return t;
}

void Api::Install(httplib::Server& http) {
    using Req = const httplib::Request&;
    using Res = httplib::Response&;
    http.set_payload_max_length(limits_.maxBodyBytes);
    // A connection holds a thread while it is open: idle ones go soon, a client that stops
    // sending mid-request is dropped, and answers leave without Nagle's delay.
    http.set_keep_alive_timeout(limits_.idleKeepAliveSeconds);
    http.set_keep_alive_max_count(1000);
    http.set_read_timeout(limits_.readTimeoutSeconds, 0);
    http.set_write_timeout(limits_.readTimeoutSeconds, 0);
    http.set_tcp_nodelay(true);
    // Cross-origin isolation on every answer: the web page runs threads, which need it, and
    // is served from this origin (--web-root).
    http.set_default_headers({{"Cross-Origin-Opener-Policy", "same-origin"},
                              {"Cross-Origin-Embedder-Policy", "require-corp"},
                              {"Cross-Origin-Resource-Policy", "same-origin"}});
    // Runs before any of the body is read.
    http.set_pre_routing_handler([this](Req req, Res res) {
        requestStart = std::chrono::steady_clock::now();
        requestPlayer = 0;
        return BodyHeadersAcceptable(req, res, limits_.maxBodyBytes)
                   ? httplib::Server::HandlerResponse::Unhandled
                   : httplib::Server::HandlerResponse::Handled;
    });
    // Every route with a body reads it counted, so a chunked one stops at the cap.
    using Route = std::function<void(Req, Res)>;
    auto counted = [this](Route route) {
        return [this, route](Req req, Res res, const httplib::ContentReader& reader) {
            std::optional<std::string> body = ReadCappedBody(reader, res, limits_.maxBodyBytes);
            if (!body) return;
            httplib::Request full = req;  // its matches still point into req's path
            full.body = std::move(*body);
            route(full, res);
        };
    };
    auto post = [&](const std::string& pattern, Route route) {
        http.Post(pattern, counted(std::move(route)));
    };
    auto put = [&](const std::string& pattern, Route route) {
        http.Put(pattern, counted(std::move(route)));
    };
    http.set_logger(
        [this](Req req, const httplib::Response& res) { LogRequest(req, res, Address(req)); });
    // Refusals made by httplib itself (an unknown route, a body over the limit) in our form.
    http.set_error_handler([this](Req req, Res res) {
        if (!res.body.empty()) return;
        // Without a valid token, a route that does not exist answers as one that does: a
        // stranger cannot map the API.
        if (res.status == 404 && req.path.rfind("/v1/", 0) == 0 && !SignedIn(req)) {
            res.set_header("WWW-Authenticate", "Bearer");
            Refuse(res, 401, "unauthorised", "a valid device token is required");
        } else if (res.status == 413) {
            Refuse(res, 413, "body_too_large", "the body is larger than 1 MiB");
        } else if (res.status == 404) {
            Refuse(res, 404, "not_found", "no such resource");
        } else {
            Refuse(res, res.status, "bad_request", "the request was refused");
        }
    });

    http.Get("/healthz", [](Req, Res res) { Reply(res, 200, Json{{"status", "ok"}}); });
    http.Get("/readyz", [this](Req, Res res) { Ready(res); });

    post("/v1/devices", [this](Req req, Res res) {
        Guard(req, res, false, [&](PgConnection& c, const Caller&) { Register(c, req, res); });
    });
    post("/v1/link", [this](Req req, Res res) {
        Guard(req, res, false,
              [&](PgConnection& c, const Caller&) { RedeemLinkCode(c, req, res); });
    });
    http.Get("/v1/me", [this](Req req, Res res) {
        Guard(req, res, true, [&](PgConnection& c, const Caller& who) { Me(c, who, res); });
    });
    post(std::string(kPlayer) + "/link-codes", [this](Req req, Res res) {
        Guard(req, res, true, [&](PgConnection& c, const Caller& who) {
            if (Owns(who, req, res)) IssueLinkCode(c, who, res);
        });
    });
    post(std::string(kPlayer) + "/devices/revoke-others", [this](Req req, Res res) {
        Guard(req, res, true, [&](PgConnection& c, const Caller& who) {
            if (Owns(who, req, res)) RevokeOthers(c, who, res);
        });
    });
    const std::string save = std::string(kPlayer) + "/saves/" + kSaveName;
    http.Get(save, [this](Req req, Res res) {
        Guard(req, res, true, [&](PgConnection& c, const Caller& who) {
            if (Owns(who, req, res)) GetSave(c, who, req, res);
        });
    });
    put(save, [this](Req req, Res res) {
        Guard(req, res, true, [&](PgConnection& c, const Caller& who) {
            if (Owns(who, req, res)) PutSave(c, who, req, res);
        });
    });
    const std::string achievements = std::string(kPlayer) + "/achievements";
    http.Get(achievements, [this](Req req, Res res) {
        Guard(req, res, true, [&](PgConnection& c, const Caller& who) {
            if (Owns(who, req, res)) GetAchievements(c, who, res);
        });
    });
    post(achievements, [this](Req req, Res res) {
        Guard(req, res, true, [&](PgConnection& c, const Caller& who) {
            if (Owns(who, req, res)) PostAchievement(c, who, req, res);
        });
    });
    post(std::string(kBoard) + "/scores", [this](Req req, Res res) {
        Guard(req, res, true,
              [&](PgConnection& c, const Caller& who) { PostScore(c, who, req, res); });
    });
    http.Get(kBoard, [this](Req req, Res res) {
        Guard(req, res, true,
              [&](PgConnection& c, const Caller& who) { GetBoardPage(c, who, req, res, false); });
    });
    http.Get(std::string(kBoard) + "/around-me", [this](Req req, Res res) {
        Guard(req, res, true,
              [&](PgConnection& c, const Caller& who) { GetBoardPage(c, who, req, res, true); });
    });
}

}  // namespace server
