// Where the game keeps its files: the data and config folders, and creating them.
#pragma once

#include <string>

namespace engine {

// $XDG_DATA_HOME/firewall-defence, else $HOME/.local/share/firewall-defence, else
// ./firewall-defence-data. A relative XDG value is ignored, as the XDG rules ask.
// `usedFallback` (if given) tells whether it came to the last.
std::string DefaultDataDir(bool* usedFallback = nullptr);
// $XDG_CONFIG_HOME/firewall-defence, else $HOME/.config/firewall-defence, else
// ./firewall-defence-config.
std::string DefaultConfigDir();

// Creates the folder and any missing parents with mode 0700. An existing folder is fine;
// an existing file in the way is an error.
bool EnsureDir(const std::string& path, std::string* error);

}  // namespace engine
