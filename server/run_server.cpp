// The server's life: connect, migrate, listen, stop on a signal.
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

#include "server/migrations.h"
#include "server/secrets.h"
#include "server/server_options.h"
#include "server/web_root.h"

namespace server {
namespace {

// Brings the server up step by step and then blocks until a signal ends it. RunServer prepares the
// random source, the database schema, the HTTP or HTTPS server with its routes, and the port, in
// that order; a step that fails prints its reason and returns 1. Stop, the signal handler, reaches
// the listening server through this pointer, and its stop() makes listen_after_bind return, so
// that RunServer ends with 0.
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
    // One connection for each request thread, so a thread that holds one lease at a time finds a
    // place.
    PgPool pool(o.database, size_t(o.threads));
    try {
        // Migrating before the port is bound means no request meets an old schema. The lease ends
        // with this block and returns the connection for requests to use.
        PgPool::Lease c = pool.Acquire();
        const int version = Migrate(*c);
        std::fprintf(stderr, "firewall-defence-server: schema at version %d\n", version);
    } catch (const PgError& e) {
        std::fprintf(stderr, "firewall-defence-server: %s\n", e.what());
        return 1;
    }
    std::unique_ptr<httplib::Server> http;
    // The certificate alone decides, because ParseServerOptions refuses a certificate without a
    // key and the reverse.
    if (o.tlsCert.empty()) {
        http = std::make_unique<httplib::Server>();
    } else {
        auto tls = std::make_unique<httplib::SSLServer>(o.tlsCert.c_str(), o.tlsKey.c_str());
        if (!tls->is_valid()) {
            std::fprintf(stderr, "firewall-defence-server: cannot use the certificate or key\n");
            return 1;
        }
        http = std::move(tls);
    }
    const size_t threads = size_t(o.threads);
    http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    Api api(pool, o.limits);
    api.Install(*http);
    if (!o.webRoot.empty() && !ServeWebRoot(*http, o.webRoot)) {
        std::fprintf(stderr, "firewall-defence-server: cannot serve the folder %s\n",
                     o.webRoot.c_str());
        return 1;
    }
    // Port 0: any free port, named in the start-up line (tests, scripts).
    const int port = o.port == 0 ? http->bind_to_any_port(o.host)
                                 : (http->bind_to_port(o.host, o.port) ? o.port : -1);
    // Both ways of binding report failure as -1 here.
    if (port <= 0) {
        std::fprintf(stderr, "firewall-defence-server: cannot listen on %s:%d\n", o.host.c_str(),
                     o.port);
        return 1;
    }
    // Set before the handlers are installed, so that a signal during listening finds the server.
    running = http.get();
    struct sigaction action {};
    action.sa_handler = Stop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::fprintf(stderr, "firewall-defence-server: listening on %s://%s:%d\n",
                 o.tlsCert.empty() ? "http" : "https", o.host.c_str(), port);
    std::fflush(stderr);
    http->listen_after_bind();
    // Cleared before http is destroyed on return, so a late signal does nothing instead of using a
    // freed server.
    running = nullptr;
    std::fprintf(stderr, "firewall-defence-server: stopped\n");
    return 0;
}

}  // namespace server
