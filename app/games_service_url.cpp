// Parsing and checking the games server's address.
#include "app/games_service_url.h"

#include <arpa/inet.h>

#include <charconv>

namespace app {
namespace {

// Only a literal loopback address or "localhost": a name such as 127.attacker.example is
// resolved by whoever owns it.
bool IsLoopback(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

// A colon passes because an IPv6 host arrives here without its brackets. A slash, an @ or a space
// is refused, and so is an empty host.
bool HostChars(const std::string& host) {
    if (host.empty()) return false;
    for (unsigned char c : host)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != ':') return false;
    return true;
}

}  // namespace

std::string GamesServiceUrl::Text() const {
    const bool v6 = host.find(':') != std::string::npos;
    // The port is written even when it is the scheme's default, so an address typed with :443 and
    // one typed without it get the same name.
    return std::string(https ? "https" : "http") + "://" + (v6 ? "[" + host + "]" : host) + ":" +
           std::to_string(port);
}

std::optional<GamesServiceUrl> ParseGamesServiceUrl(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<GamesServiceUrl> {
        if (error) *error = why;
        return std::nullopt;
    };
    GamesServiceUrl url;
    std::string rest;
    if (text.rfind("https://", 0) == 0) {
        rest = text.substr(8);
    } else if (text.rfind("http://", 0) == 0) {
        url.https = false;
        url.port = 80;
        rest = text.substr(7);
    } else {
        return fail("the address must start with https:// (or http:// on this machine)");
    }
    // One closing slash is forgiven; a second one stays in the text and is refused below.
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    std::string port;
    bool hasPort = false;
    if (!rest.empty() && rest.front() == '[') {
        const size_t close = rest.find(']');
        if (close == std::string::npos) return fail("an IPv6 address needs its closing ']'");
        url.host = rest.substr(1, close - 1);
        rest = rest.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return fail("no path is allowed after the host");
            port = rest.substr(1);
            hasPort = true;
        }
    } else {
        const size_t colon = rest.find(':');
        // The cut is at the first colon, so ::1 without brackets leaves an empty host, which
        // HostChars refuses.
        url.host = rest.substr(0, colon);
        if (colon != std::string::npos) {
            port = rest.substr(colon + 1);
            hasPort = true;
        }
        if (url.host.find('/') != std::string::npos)
            return fail("no path is allowed after the host");
    }
    if (!HostChars(url.host)) return fail("the host is missing or holds odd characters");
    if (hasPort) {
        int p = 0;
        // The number must use up the whole text: "80a" stops early and "99999999999" overflows.
        // hasPort sends "HOST:" here too, so an empty port is an error and not the default.
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
        if (port.empty() || ec != std::errc() || end != port.data() + port.size() || p < 1 ||
            p > 65535)
            return fail("the port must be 1 to 65535");
        url.port = p;
    }
    if (!url.https && !IsLoopback(url.host))
        return fail("plain http is allowed only to this machine (127.0.0.1, ::1, localhost)");
    return url;
}

}  // namespace app
