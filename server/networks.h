// Addresses and networks (10.0.0.0/8, ::1, 192.168.1.7) for the proxies the server believes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct Network {
    std::array<uint8_t, 16> bytes{};  // IPv4 as IPv4-mapped IPv6
    int bits = 128;
};

// "ADDR[/BITS][,ADDR[/BITS]...]"; nothing (and `error` set) on any malformed part.
std::optional<std::vector<Network>> ParseNetworks(const std::string& text, std::string* error);

// The address in canonical text ("::ffff:1.2.3.4" as "1.2.3.4"); empty when not an address.
std::string CanonicalAddress(const std::string& text);

bool InNetworks(const std::vector<Network>& networks, const std::string& address);

}  // namespace server
