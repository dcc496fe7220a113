// Parsing the server's command line.
#include "server/server_options.h"

#include <sys/stat.h>

#include <charconv>

namespace server {
namespace {

// Turns the command line into ServerOptions in one pass, stopping at the first bad argument with a
// message in the result's error. ParseServerOptions matches each option by name, fetches its value
// through a local helper that moves the index on, and leaves numbers to ParseInt, which writes its
// output only on success. Callers must look at the error before using the options, since those
// read before a failure are already filled in.
bool ParseInt(const std::string& text, int lo, int hi, int& out) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character that does not fit, so "80x" leaves end short of the
    // text and is refused, as are "", "+5" and a number too large for int.
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

std::string ServerUsage() {
    // The defaults here are plain text: a default changed in ServerOptions must be changed here
    // too.
    return "Usage: firewall-defence-server [options]\n"
           "  --listen ADDR:PORT     where to listen (default 127.0.0.1:8740)\n"
           "  --database CONNINFO    libpq connection string (default: the PG* environment)\n"
           "  --tls-cert FILE        serve HTTPS with this certificate chain (PEM)\n"
           "  --tls-key FILE         and this private key (PEM)\n"
           "  --threads N            request threads and database connections (default 8)\n"
           "  --rate-player N        requests per player per minute (default 600)\n"
           "  --rate-address N       requests per address per minute (default 6000)\n"
           "  --trust-proxy          take the client's address from X-Real-IP\n"
           "  --web-root DIR         serve the built web page (scripts/web) from DIR too\n"
           "  --help  --version\n";
}

ServerParse ParseServerOptions(const std::vector<std::string>& args) {
    ServerParse r;
    ServerOptions& o = r.options;
    std::vector<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only option names get into seen, because value() steps over the values; two options may
        // therefore share the same value.
        for (const auto& s : seen) {
            if (s == a) {
                r.error = "repeated option " + a;
                return r;
            }
        }
        seen.push_back(a);
        auto value = [&](std::string& out) {
            // A following option is not taken as the value: "--tls-cert --tls-key k.pem" reports
            // that --tls-cert needs one. A value starting with a single dash passes.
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
            // The last colon splits, so an IPv6 host keeps its own: "::1:8740" gives host "::1"
            // and port 8740. ":8740" has no host and is refused; port 0 is allowed and makes
            // RunServer take any free port.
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
        } else if (a == "--threads" || a == "--rate-player" || a == "--rate-address") {
            if (!value(v)) return r;
            int& target = a == "--threads"       ? o.threads
                          : a == "--rate-player" ? o.limits.playerRequestsPerMinute
                                                 : o.limits.addressRequestsPerMinute;
            // Threads stop at 256, since the same number also sizes the database pool. Zero is
            // refused for all three.
            if (!ParseInt(v, 1, a == "--threads" ? 256 : 100'000'000, target)) {
                r.error = a + " takes a positive number, not '" + v + "'";
                return r;
            }
        } else if (a == "--web-root") {
            if (!value(o.webRoot)) return r;
            struct stat st {};
            // stat follows symbolic links, so a link to a folder is accepted.
            if (::stat(o.webRoot.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                r.error = "--web-root takes a folder, not '" + o.webRoot + "'";
                return r;
            }
        } else if (a == "--trust-proxy") {
            o.limits.trustProxy = true;
        } else {
            r.error = "unknown option " + a;
            return r;
        }
    }
    // Checked after the loop because the two may come in either order. Both empty means plain
    // HTTP.
    if (o.tlsCert.empty() != o.tlsKey.empty()) r.error = "--tls-cert and --tls-key go together";
    return r;
}

}  // namespace server
