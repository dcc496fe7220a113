// A fresh database per test and a server on it in this process, on a free loopback port.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "game/progress/save_string.h"
#include "server/api.h"
#include "server/migrations.h"
#include "server/pg.h"
#include "server/secrets.h"
#include "server/static_files.h"

namespace server_test {

using Json = nlohmann::json;

// The throw-away cluster that scripts/with-postgres starts; empty when there is none.
inline std::string ClusterConninfo() {
    const char* c = std::getenv("FD_TEST_DATABASE");
    return c ? c : "";
}

// Skips the test when no cluster runs, unless FD_REQUIRE_DATABASE says one must.
#define REQUIRE_CLUSTER()                                                            \
    do {                                                                             \
        if (server_test::ClusterConninfo().empty()) {                                \
            if (std::getenv("FD_REQUIRE_DATABASE")) FAIL() << "no FD_TEST_DATABASE"; \
            GTEST_SKIP() << "no PostgreSQL: run under scripts/with-postgres";        \
        }                                                                            \
    } while (0)

// A database of its own, dropped after the test.
class TestDatabase {
  public:
    TestDatabase() {
        static std::atomic<int> counter{0};
        name_ = "fd_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        server::PgConnection admin(ClusterConninfo());
        admin.Exec("DROP DATABASE IF EXISTS " + name_);
        admin.Exec("CREATE DATABASE " + name_);
    }
    ~TestDatabase() {
        try {
            server::PgConnection admin(ClusterConninfo());
            admin.Exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        } catch (...) {
        }
    }
    std::string Conninfo() const { return ClusterConninfo() + " dbname=" + name_; }

  private:
    std::string name_;
};

// One server process's worth: pool, routes, listener.
class TestServer {
  public:
    TestServer(const std::string& conninfo, server::Limits limits = {},
               const std::string& webRoot = "")
        : pool_(conninfo, 8, server::SessionTimeouts(limits)), api_(pool_, limits) {
        server::InitSecrets();
        {
            auto c = pool_.Acquire();
            server::Migrate(*c);
        }
        api_.Install(http_);
        if (!webRoot.empty())
            server::ServeStaticFiles(http_, *server::StaticFiles::Open(webRoot, nullptr));
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running()) std::this_thread::yield();
    }
    ~TestServer() {
        http_.stop();
        thread_.join();
    }
    int Port() const { return port_; }
    server::PgPool& Pool() { return pool_; }

  private:
    server::PgPool pool_;
    server::Api api_;
    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
};

// Players who joined a month ago: the scores the tests post are within what their time allows.
inline void AgePlayers(server::PgPool& pool) {
    auto c = pool.Acquire();
    c->Exec("UPDATE players SET created_at = now() - interval '30 days'");
}

struct Answer {
    int status = 0;
    Json body;
    std::string retryAfter;
    std::string Error() const { return body.is_object() ? body.value("error", "") : ""; }
};

// A client of one server, optionally with a device token.
class Http {
  public:
    explicit Http(int port, std::string token = "") : client_("127.0.0.1", port) {
        client_.set_read_timeout(10, 0);
        if (!token.empty()) client_.set_bearer_token_auth(token);
    }
    Answer Get(const std::string& path) { return Wrap(client_.Get(path)); }
    Answer Post(const std::string& path, const std::string& body) {
        return Wrap(client_.Post(path, body, "application/json"));
    }
    Answer Put(const std::string& path, const std::string& body) {
        return Wrap(client_.Put(path, body, "application/json"));
    }
    Answer Post(const std::string& path, const Json& body) { return Post(path, body.dump()); }
    Answer Put(const std::string& path, const Json& body) { return Put(path, body.dump()); }

  private:
    static Answer Wrap(const httplib::Result& r) {
        if (!r) return Answer{-1, {}, {}};
        return Answer{r->status, Json::parse(r->body, nullptr, false),
                      r->get_header_value("Retry-After")};
    }
    httplib::Client client_;
};

// A registered device: its player, its token.
struct Device {
    int64_t player = 0;
    std::string token;
    std::string Base() const { return "/v1/players/" + std::to_string(player); }
};

inline Device Register(int port, const std::string& name = "") {
    Answer a = Http(port).Post("/v1/devices", name.empty() ? Json::object() : Json{{"name", name}});
    EXPECT_EQ(a.status, 201) << a.body.dump();
    return Device{a.body.value("player", int64_t(0)), a.body.value("token", "")};
}

// A valid save text with this play time and highest wave.
inline std::string SaveText(float playTime, int wave = 3) {
    SaveRecord r;
    r.stamp = 638396640000000000;
    r.totalPlaytime = playTime;
    r.highestWaveCompleted = wave;
    return FormatSaveString(r);
}

}  // namespace server_test
