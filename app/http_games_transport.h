// The games service's HTTP(S) client: cpp-httplib with OpenSSL, the server's certificate
// checked against the system's authorities, bounded time-outs.
#pragma once

#include <memory>

#include "app/games_service_url.h"
#include "game/services/games_transport.h"

namespace app {

struct HttpTimeouts {
    int connectSeconds = 5;
    int readSeconds = 10;
};

std::unique_ptr<GamesTransport> MakeHttpGamesTransport(const GamesServiceUrl& url,
                                                       HttpTimeouts timeouts = {});

}  // namespace app
