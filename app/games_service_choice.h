// Which games service a run speaks to: the networked one when an address is given on the
// command line or in settings.ini, else the local one, so play needs no server.
#pragma once

#include <memory>
#include <string>

#include "app/options.h"

class GamesService;
struct Settings;

namespace app {

// Where the device's secret lives in a data folder.
std::string DeviceSecretPath(const std::string& dataDir);

// Nothing, with `error` set, when the address in settings.ini is not one we may use.
// `headless`: answers are waited for in Pump, so a run is repeatable.
std::unique_ptr<GamesService> MakeGamesService(const Options& options, const Settings& settings,
                                               const std::string& dataDir, bool headless,
                                               std::string* error);

}  // namespace app
