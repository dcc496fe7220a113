// The games server's address as the player gives it (--games-service, settings.ini).
#pragma once

#include <optional>
#include <string>

namespace app {

struct GamesServiceUrl {
    bool https = true;
    std::string host;
    int port = 443;
    std::string Text() const;  // scheme://host:port, the server's name for the device file
};

// https://HOST[:PORT] anywhere, http://HOST[:PORT] only for a loopback address (the secret
// would cross the network in the clear). Nothing, with `error` set, for anything else.
std::optional<GamesServiceUrl> ParseGamesServiceUrl(const std::string& text, std::string* error);

}  // namespace app
