// Parsing and matching addresses with inet_pton: IPv4 is matched as IPv4-mapped IPv6.
#include "server/networks.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>

namespace server {
namespace {

// Turns address text into 16 bytes so that IPv4 and IPv6 compare the same way. ParseNetworks
// builds a list from comma-separated text, refusing it whole on one bad part, and InNetworks tests
// an address against such a list. Both, like CanonicalAddress, go through Parse, so they accept
// the same spellings.
std::optional<std::array<uint8_t, 16>> Parse(const std::string& text, bool* v4) {
    std::array<uint8_t, 16> out{};
    in_addr a4{};
    if (inet_pton(AF_INET, text.c_str(), &a4) == 1) {
        out[10] = out[11] = 0xff;
        std::memcpy(out.data() + 12, &a4, 4);
        if (v4) *v4 = true;
        return out;
    }
    in6_addr a6{};
    if (inet_pton(AF_INET6, text.c_str(), &a6) == 1) {
        std::memcpy(out.data(), &a6, 16);
        if (v4) *v4 = IN6_IS_ADDR_V4MAPPED(&a6);
        return out;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<Network>> ParseNetworks(const std::string& text, std::string* error) {
    std::vector<Network> out;
    size_t start = 0;
    // With <=, an empty text or a trailing comma yields one last empty part, which then fails as
    // an address.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        const size_t slash = part.find('/');
        bool v4 = false;
        const auto bytes = Parse(part.substr(0, slash), &v4);
        Network n;
        bool ok = bytes.has_value();
        if (ok) n.bytes = *bytes;
        if (ok && slash != std::string::npos) {
            const std::string b = part.substr(slash + 1);
            int bits = -1;
            const auto [p, ec] = std::from_chars(b.data(), b.data() + b.size(), bits);
            ok = !b.empty() && ec == std::errc() && p == b.data() + b.size() && bits >= 0 &&
                 bits <= (v4 ? 32 : 128);
            n.bits = v4 ? bits + 96 : bits;
        }
        if (!ok) {
            if (error) *error = "'" + part + "' is not an address or network (ADDR or ADDR/BITS)";
            return std::nullopt;
        }
        out.push_back(n);
        start = end + 1;
    }
    return out;
}

std::string CanonicalAddress(const std::string& text) {
    bool v4 = false;
    const auto bytes = Parse(text, &v4);
    if (!bytes) return "";
    char buf[INET6_ADDRSTRLEN];
    if (v4) return inet_ntop(AF_INET, bytes->data() + 12, buf, sizeof buf);
    return inet_ntop(AF_INET6, bytes->data(), buf, sizeof buf);
}

bool InNetworks(const std::vector<Network>& networks, const std::string& address) {
    const auto bytes = Parse(address, nullptr);
    if (!bytes) return false;
    for (const Network& n : networks) {
        bool match = true;
        for (int bit = 0; bit < n.bits && match; bit += 8) {
            const int take = std::min(8, n.bits - bit);
            const uint8_t mask = uint8_t(0xff << (8 - take));
            match = ((*bytes)[size_t(bit / 8)] & mask) == (n.bytes[size_t(bit / 8)] & mask);
        }
        if (match) return true;
    }
    return false;
}

}  // namespace server
