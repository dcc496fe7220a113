// Device secrets and link codes: made from the system's random source (libsodium), stored
// only as their hashes.
#pragma once

#include <cstddef>
#include <string>

namespace server {

// Initialises libsodium; false when the system offers no random source.
bool InitSecrets();
// A new device secret: 256 random bits as 64 lower-case hex digits.
std::string NewDeviceSecret();
// Link codes: twelve characters from an alphabet without look-alikes (no 0/O, 1/I/L). 31^12
// codes: with 100,000 live ones a guesser needs about 7.9e12 guesses to hit any.
inline constexpr size_t kLinkCodeLength = 12;
inline constexpr size_t kOldLinkCodeLength = 6;  // what servers issued before
std::string NewLinkCode();
// The code as typed, upper-cased with spaces and dashes dropped; empty when it cannot be one
// (`oldLength` set when it is a code of the old length).
std::string NormaliseLinkCode(const std::string& typed, bool* oldLength = nullptr);
// The stored form of a secret or code: BLAKE2b-256, hex.
std::string HashSecret(const std::string& secret);

}  // namespace server
