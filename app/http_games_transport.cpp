// One httplib client per service, used by its worker thread only.
#include "app/http_games_transport.h"

#include <httplib.h>

namespace app {
namespace {

class HttpGamesTransport : public GamesTransport {
  public:
    HttpGamesTransport(const GamesServiceUrl& url, HttpTimeouts t)
        : name_(url.Text()), client_(url.Text()) {
        client_.set_connection_timeout(t.connectSeconds, 0);
        client_.set_read_timeout(t.readSeconds, 0);
        client_.set_write_timeout(t.readSeconds, 0);
        // Kept alive only while requests are queued (Idle closes it), so a player between
        // requests holds nothing on the server.
        client_.set_keep_alive(true);
        client_.set_tcp_nodelay(true);
        // A server whose certificate does not check out is not the server.
        client_.enable_server_certificate_verification(true);
    }

    TransportReply Send(const std::string& method, const std::string& path, const std::string& body,
                        const std::string& bearer) override {
        httplib::Headers headers{{"Accept", "application/json"}};
        if (!bearer.empty()) headers.emplace("Authorization", "Bearer " + bearer);
        // Whatever is neither GET nor PUT goes out as a POST, and a GET drops `body`.
        httplib::Result r = method == "GET" ? client_.Get(path, headers)
                            : method == "PUT"
                                ? client_.Put(path, headers, body, "application/json")
                                : client_.Post(path, headers, body, "application/json");
        TransportReply reply;
        // False means that no response exists, so r-> must not be used before this test.
        if (!r) {
            reply.error = "the server cannot be reached (" + httplib::to_string(r.error()) + ")";
            return reply;
        }
        reply.status = r->status;
        reply.body = r->body;
        return reply;
    }

    void Idle() override { client_.stop(); }

    // The same text the client was built from, port included.
    std::string ServerName() const override { return name_; }

  private:
    std::string name_;
    httplib::Client client_;
};

}  // namespace

std::unique_ptr<GamesTransport> MakeHttpGamesTransport(const GamesServiceUrl& url,
                                                       HttpTimeouts timeouts) {
    return std::make_unique<HttpGamesTransport>(url, timeouts);
}

}  // namespace app
