// Command line of firewall-defence-server.
#pragma once

#include <string>
#include <vector>

#include "server/api.h"

namespace server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8740;
    // libpq connection string; empty: libpq's PG* environment. Passwords belong in
    // ~/.pgpass or PGPASSWORD, not here: a command line is visible to every user.
    std::string database;
    std::string tlsCert, tlsKey;  // both or neither
    std::string webRoot;          // --web-root: the built page, served beside the API
    int threads = 8;
    Limits limits;
    bool help = false;
    bool version = false;
};

struct ServerParse {
    ServerOptions options;
    std::string error;  // non-empty: print it and exit with status 2
};

ServerParse ParseServerOptions(const std::vector<std::string>& args);
std::string ServerUsage();

// Connects, migrates, listens until SIGINT or SIGTERM. Returns the exit status.
int RunServer(const ServerOptions& options);

}  // namespace server
