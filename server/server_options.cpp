// Parsing the server's command line.
#include "server/server_options.h"

#include <charconv>
#include <cstdlib>

namespace server {
namespace {

bool ParseInt(const std::string& text, int lo, int hi, int& out) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

std::string ServerUsage() {
    return "Usage: firewall-defence-server [options]\n"
           "  --listen ADDR:PORT     where to listen (default 127.0.0.1:8740)\n"
           "  --database CONNINFO    libpq connection string (default: the PG* environment)\n"
           "  --tls-cert FILE        serve HTTPS with this certificate chain (PEM)\n"
           "  --tls-key FILE         and this private key (PEM)\n"
           "  --threads N            database connections (default 8)\n"
           "  --connections N        connections served at once (default 1024)\n"
           "  --rate-player N        requests per player per minute (default 600)\n"
           "  --rate-address N       requests per address per minute (default 6000)\n"
           "  --rate-register N      registrations per address per hour (default 100)\n"
           "  --max-clock-factor X   the game clock's largest speed-up (default 4)\n"
           "  --web-root DIR         serve the built web page's files from DIR\n"
           "  --trust-proxy NETS     proxies (ADDR or ADDR/BITS, comma-separated) whose\n"
           "                         X-Real-IP header names the client\n"
           "  --help  --version\n";
}

ServerParse ParseServerOptions(const std::vector<std::string>& args) {
    ServerParse r;
    ServerOptions& o = r.options;
    std::vector<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        for (const auto& s : seen) {
            if (s == a) {
                r.error = "repeated option " + a;
                return r;
            }
        }
        seen.push_back(a);
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--listen") {
            if (!value(v)) return r;
            const size_t colon = v.rfind(':');
            if (colon == std::string::npos || colon == 0 ||
                !ParseInt(v.substr(colon + 1), 0, 65535, o.port)) {
                r.error = "--listen takes ADDR:PORT, not '" + v + "'";
                return r;
            }
            o.host = v.substr(0, colon);
        } else if (a == "--database") {
            if (!value(o.database)) return r;
        } else if (a == "--tls-cert") {
            if (!value(o.tlsCert)) return r;
        } else if (a == "--tls-key") {
            if (!value(o.tlsKey)) return r;
        } else if (a == "--max-clock-factor") {
            if (!value(v)) return r;
            char* end = nullptr;
            const double f = std::strtod(v.c_str(), &end);
            if (v.empty() || *end != '\0' || !(f >= 1 && f <= 1e6)) {
                r.error = "--max-clock-factor takes a number from 1 to 1000000, not '" + v + "'";
                return r;
            }
            o.limits.maxClockFactor = f;
        } else if (a == "--web-root") {
            if (!value(o.webRoot)) return r;
        } else if (a == "--threads" || a == "--connections" || a == "--rate-player" ||
                   a == "--rate-address" || a == "--rate-register") {
            if (!value(v)) return r;
            int& target = a == "--threads"        ? o.threads
                          : a == "--connections"  ? o.connections
                          : a == "--rate-player"  ? o.limits.playerRequestsPerMinute
                          : a == "--rate-address" ? o.limits.addressRequestsPerMinute
                                                  : o.limits.registrationsPerAddress;
            const int most = a == "--threads" ? 256 : a == "--connections" ? 16384 : 100'000'000;
            if (!ParseInt(v, 1, most, target)) {
                r.error = a + " takes a positive number, not '" + v + "'";
                return r;
            }
        } else if (a == "--trust-proxy") {
            if (!value(v)) return r;
            std::string why;
            const auto nets = ParseNetworks(v, &why);
            if (!nets) {
                r.error = "--trust-proxy: " + why;
                return r;
            }
            o.limits.trustedProxies = *nets;
        } else {
            r.error = "unknown option " + a;
            return r;
        }
    }
    if (o.tlsCert.empty() != o.tlsKey.empty()) r.error = "--tls-cert and --tls-key go together";
    return r;
}

}  // namespace server
