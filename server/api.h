// The server's HTTP interface: every route, the checks every request passes (rate, sign-in,
// ownership, body) and one log line per request. Keeps no state outside PostgreSQL.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/networks.h"
#include "server/pg.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace server {

struct Limits {
    size_t maxBodyBytes = 1 << 20;
    int playerRequestsPerMinute = 600;    // per rate window
    int addressRequestsPerMinute = 6000;  // per rate window
    int rateWindowSeconds = 60;
    int registrationsPerAddress = 100;  // per hour
    // What one player may keep: the game uses one saved-game name, one board and fifteen
    // achievement ids; the rest is room for renamed ids in its settings.
    int savesPerPlayer = 4;
    int boardsPerPlayer = 4;
    int achievementsPerPlayer = 32;
    int linkAttemptsPerAddress = 10;  // per ten minutes, right or wrong
    int linkTriesPerCode = 5;
    // Wrong guesses: per address a day, and from everyone together per ten minutes.
    int linkWrongPerAddress = 30;
    int linkWrongTotal = 1000;
    int linkCodeSeconds = 600;
    // Behind reverse proxies: from a peer in these networks, the client's address is the
    // X-Real-IP header. From any other peer the header is ignored.
    std::vector<Network> trustedProxies;
    // A request that waits longer on the database is answered 503 with Retry-After.
    int dbStatementMs = 3000;
    int dbLockMs = 1000;
    int dbAcquireMs = 2000;
    int retryAfterSeconds = 2;
    // The game's clock runs at most this much faster than the wall clock (the time panel's
    // largest factor): play time and waves cannot grow faster.
    double maxClockFactor = 4;
    int idleKeepAliveSeconds = 2;
    int readTimeoutSeconds = 2;  // between two reads of one request
};

// The database bounds of `limits` for the server's pool.
PgTimeouts SessionTimeouts(const Limits& limits);

// Who asked, once the bearer token has been checked.
struct Caller {
    int64_t player = 0;
    int64_t device = 0;
};

class Api {
  public:
    Api(PgPool& db, Limits limits) : db_(db), limits_(limits) {}
    // Adds the routes, the error bodies and the request log to `http`.
    void Install(httplib::Server& http);

  private:
    // Runs a route: the address rate, then (when `signedIn`) the token and the player rate,
    // then the route; database failures become a 503.
    template <class Route>
    void Guard(const httplib::Request& req, httplib::Response& res, bool signedIn, Route route);
    std::string Address(const httplib::Request& req) const;
    // False (and the 429 written) when the bucket is over `limit` in this window.
    bool Admit(PgConnection& c, httplib::Response& res, const std::string& bucket, int limit,
               int windowSeconds);
    // One more hit in the bucket's window; the count so far.
    int64_t Count(PgConnection& c, const std::string& bucket, int windowSeconds);
    // False (and the 429 written) when the bucket's count has reached `limit`; counts nothing.
    bool Below(PgConnection& c, httplib::Response& res, const std::string& bucket, int limit,
               int windowSeconds);
    std::optional<Caller> Authenticate(PgConnection& c, const httplib::Request& req);
    // The stored form of the request's bearer token; nothing when there is none of its form.
    static std::optional<std::string> BearerHash(const httplib::Request& req);
    void SweepRates(PgConnection& c);
    static void RefuseRate(httplib::Response& res, int windowSeconds);
    bool SignedIn(const httplib::Request& req);
    // False (and a 413 written) when the player already keeps `cap` rows in `table` (one of
    // the server's own table names, never a client's text).
    bool Room(PgConnection& c, httplib::Response& res, const Caller& who, const char* table,
              int cap, const char* what);
    // The player named in the path must be the caller's.
    bool Owns(const Caller& caller, const httplib::Request& req, httplib::Response& res);

    void Register(PgConnection& c, const httplib::Request& req, httplib::Response& res);
    void Me(PgConnection& c, const Caller& who, httplib::Response& res);
    void IssueLinkCode(PgConnection& c, const Caller& who, httplib::Response& res);
    void RedeemLinkCode(PgConnection& c, const httplib::Request& req, httplib::Response& res);
    void RevokeOthers(PgConnection& c, const Caller& who, httplib::Response& res);
    void GetSave(PgConnection& c, const Caller& who, const httplib::Request& req,
                 httplib::Response& res);
    void PutSave(PgConnection& c, const Caller& who, const httplib::Request& req,
                 httplib::Response& res);
    void GetAchievements(PgConnection& c, const Caller& who, httplib::Response& res);
    void PostAchievement(PgConnection& c, const Caller& who, const httplib::Request& req,
                         httplib::Response& res);
    void PostScore(PgConnection& c, const Caller& who, const httplib::Request& req,
                   httplib::Response& res);
    void GetBoardPage(PgConnection& c, const Caller& who, const httplib::Request& req,
                      httplib::Response& res, bool aroundCaller);
    void Ready(httplib::Response& res);
    // The 503 for a database failure, logged as a JSON line like the requests.
    void DatabaseFailed(const PgError& e, const httplib::Request& req, httplib::Response& res);

    PgPool& db_;
    Limits limits_;
    // When a write last failed on a full disk (steady clock seconds); /readyz reports it.
    std::atomic<int64_t> diskFullAt_{-1};
};

}  // namespace server
