// firewall-defence-server: the networked games service.
#include <cstdio>

#include "server/server_options.h"

// Turns the command line into an exit code: a parse error prints the usage to stderr and gives 2,
// help or version prints to stdout and gives 0, and otherwise RunServer runs and its result is
// returned.
int main(int argc, char** argv) {
    const server::ServerParse parsed =
        server::ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "firewall-defence-server: %s\n%s", parsed.error.c_str(),
                     server::ServerUsage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(server::ServerUsage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("firewall-defence-server %s\n", FD_VERSION);
        return 0;
    }
    return server::RunServer(parsed.options);
}
