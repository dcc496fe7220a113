// The page's games service client: emscripten's Fetch API, synchronous on the service's
// worker thread (a blocking request is allowed there, never on the page's main thread).
// Same interface and time-outs as the desktop's cpp-httplib client.
#include <emscripten/fetch.h>

#include <cstring>
#include <vector>

#include "app/http_games_transport.h"

namespace app {
namespace {

// Turns one games service call into one blocking fetch and folds the outcome into a
// TransportReply. Send joins the base address and path, adds JSON and bearer headers as the call
// needs them, and waits. The reply carries either the HTTP status with its body, or an error text
// when no HTTP answer came. Both fields are set once in the constructor.
class FetchGamesTransport : public GamesTransport {
  public:
    FetchGamesTransport(const GamesServiceUrl& url, HttpTimeouts t)
        : base_(url.Text()), timeoutMs_(unsigned((t.connectSeconds + t.readSeconds) * 1000)) {
        while (!base_.empty() && base_.back() == '/') base_.pop_back();
    }

    TransportReply Send(const std::string& method, const std::string& path, const std::string& body,
                        const std::string& bearer) override {
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strncpy(attr.requestMethod, method.c_str(), sizeof attr.requestMethod - 1);
        // SYNCHRONOUS makes the call return only once the request has ended, so no callbacks are
        // set and the local strings below live long enough.
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS |
                          EMSCRIPTEN_FETCH_REPLACE;
        attr.timeoutMSecs = timeoutMs_;
        const std::string authorization = "Bearer " + bearer;
        std::vector<const char*> headers = {"Accept", "application/json"};
        if (method != "GET") headers.insert(headers.end(), {"Content-Type", "application/json"});
        if (!bearer.empty())
            headers.insert(headers.end(), {"Authorization", authorization.c_str()});
        // The header list is flat, name then value, and ends at a null pointer.
        headers.push_back(nullptr);
        attr.requestHeaders = headers.data();
        if (method != "GET") {
            attr.requestData = body.data();
            attr.requestDataSize = body.size();
        }
        const std::string url = base_ + path;
        emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
        TransportReply reply;
        if (!fetch) {
            reply.error = "the server cannot be reached (the request could not be made)";
            return reply;
        }
        reply.status = fetch->status;
        // Status 0 means no HTTP answer at all. A 404 is an answer: it keeps its status and body,
        // and error stays empty.
        if (fetch->status == 0)
            reply.error = "the server cannot be reached (" +
                          std::string(fetch->statusText[0] ? fetch->statusText : "no answer") + ")";
        else if (fetch->data && fetch->numBytes > 0)
            reply.body.assign(fetch->data, size_t(fetch->numBytes));
        // Closing frees the data and the fetch itself, so everything needed is copied into reply
        // first.
        emscripten_fetch_close(fetch);
        return reply;
    }

    std::string ServerName() const override { return base_; }

  private:
    std::string base_;
    unsigned timeoutMs_;
};

}  // namespace

std::unique_ptr<GamesTransport> MakeHttpGamesTransport(const GamesServiceUrl& url,
                                                       HttpTimeouts timeouts) {
    return std::make_unique<FetchGamesTransport>(url, timeouts);
}

}  // namespace app
