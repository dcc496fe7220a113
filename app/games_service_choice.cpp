// Building the run's games service.
#include "app/games_service_choice.h"

#include "app/version.h"

#include "app/games_service_url.h"
#include "app/http_games_transport.h"
#include "game/services/local_games_service.h"
#include "game/services/net_games_service.h"
#include "game/services/settings.h"

namespace app {

// Builds the games service for a run. A command-line address wins over the one in the settings,
// and no address at all gives the local service with its folder under the data folder. An address
// that does not parse yields null and a message, never a quiet switch to the local service, so
// callers must check the result.
std::string DeviceSecretPath(const std::string& dataDir) {
    return dataDir + "/games-service-device";
}

std::unique_ptr<GamesService> MakeGamesService(const Options& options, const Settings& settings,
                                               const std::string& dataDir, bool headless,
                                               std::string* error) {
    // A reference to one of the caller's two strings, not a copy; an empty option counts as not
    // given.
    const std::string& address =
        options.gamesServiceUrl.empty() ? settings.gamesServiceUrl : options.gamesServiceUrl;
    if (address.empty()) {
        // The service's "cloud" is a folder of its own, as if it were another machine.
        auto local = std::make_unique<LocalGamesService>(dataDir + "/cloud", "local-player",
                                                         options.offline);
        local->SetPumpWaits(headless);  // a window never waits for the service's worker
        return local;
    }
    std::string why;
    const auto url = ParseGamesServiceUrl(address, &why);
    if (!url) {
        if (error) *error = "the games service address '" + address + "' cannot be used: " + why;
        return nullptr;
    }
    NetGamesService::Config config;
    config.deviceFile = DeviceSecretPath(dataDir);
    config.offline = options.offline;
    // The networked counterpart of SetPumpWaits above: both follow `headless`, so either service
    // waits in the same modes.
    config.waitInPump = headless;
    config.gameVersion = Version();
    return std::make_unique<NetGamesService>(MakeHttpGamesTransport(*url), std::move(config));
}

}  // namespace app
