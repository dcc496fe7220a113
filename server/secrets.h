// Device secrets and link codes: made from the system's random source (libsodium), stored
// only as their hashes.
#pragma once

#include <string>

namespace server {

// Initialises libsodium; false when the system offers no random source.
bool InitSecrets();
// A new device secret: 256 random bits as 64 lower-case hex digits.
std::string NewDeviceSecret();
// A new link code: six characters from an alphabet without look-alikes (no 0/O, 1/I/L).
std::string NewLinkCode();
// The code as typed, upper-cased with spaces and dashes dropped; empty when it cannot be one.
std::string NormaliseLinkCode(const std::string& typed);
// The stored form of a secret or code: BLAKE2b-256, hex.
std::string HashSecret(const std::string& secret);

}  // namespace server
