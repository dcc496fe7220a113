// The server's life: connect, migrate, listen, stop on a signal.
#include <httplib.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "server/listener.h"
#include "server/migrations.h"
#include "server/secrets.h"
#include "server/server_options.h"
#include "server/static_files.h"
#include "server/tls_server.h"

namespace server {
namespace {

std::atomic<httplib::Server*> running{nullptr};

void Stop(int) {
    if (httplib::Server* s = running.load()) s->stop();
}

}  // namespace

int RunServer(const ServerOptions& o) {
    if (!InitSecrets()) {
        std::fprintf(stderr, "firewall-defence-server: no random source\n");
        return 1;
    }
    std::optional<StaticFiles> page;
    if (!o.webRoot.empty()) {
        std::string why;
        page = StaticFiles::Open(o.webRoot, &why);
        if (!page) {
            std::fprintf(stderr, "firewall-defence-server: %s\n", why.c_str());
            return 1;
        }
    }
    PgPool pool(o.database, size_t(o.threads), SessionTimeouts(o.limits));
    try {
        PgPool::Lease c = pool.Acquire();
        const int version = Migrate(*c);
        std::fprintf(stderr, "firewall-defence-server: schema at version %d\n", version);
    } catch (const PgError& e) {
        std::fprintf(stderr, "firewall-defence-server: %s\n", e.what());
        return 1;
    }
    std::unique_ptr<httplib::Server> http;
    if (o.tlsCert.empty()) {
        http = std::make_unique<httplib::Server>();
    } else {
        std::string why;
        http = MakeTlsServer(o.tlsCert, o.tlsKey, &why);
        if (!http) {
            std::fprintf(stderr, "firewall-defence-server: %s\n", why.c_str());
            return 1;
        }
    }
    // More connections than database sessions: /healthz and the requests waiting for the
    // pool (bounded) never queue behind each other.
    const size_t connections = size_t(std::max(o.connections, o.threads + 8));
    http->new_task_queue = [connections] { return new httplib::ThreadPool(connections); };
    Api api(pool, o.limits);
    api.Install(*http);
    if (page) ServeStaticFiles(*http, *page);
    // Port 0: any free port, named in the start-up line (tests, scripts).
    const int port = o.port == 0 ? http->bind_to_any_port(o.host)
                                 : (http->bind_to_port(o.host, o.port) ? o.port : -1);
    if (port <= 0) {
        std::fprintf(stderr, "firewall-defence-server: cannot listen on %s:%d\n", o.host.c_str(),
                     o.port);
        return 1;
    }
    if (!TuneListener(port, 4096))
        std::fprintf(stderr, "firewall-defence-server: the listen queue stays at httplib's\n");
    running = http.get();
    struct sigaction action {};
    action.sa_handler = Stop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::fprintf(stderr, "firewall-defence-server: listening on %s://%s:%d\n",
                 o.tlsCert.empty() ? "http" : "https", o.host.c_str(), port);
    std::fflush(stderr);
    http->listen_after_bind();
    running = nullptr;
    std::fprintf(stderr, "firewall-defence-server: stopped\n");
    return 0;
}

}  // namespace server
