// Secrets from libsodium: random bytes, uniform picks from the code alphabet, hashes.
#include "server/secrets.h"

#include <sodium.h>

#include <cctype>

namespace server {
namespace {

// Makes secrets and link codes as text and hashes them for storage. InitSecrets must succeed
// before the rest is used. NewLinkCode and NormaliseLinkCode share this alphabet, so a typed code
// comes back exactly as issued and gives the same hash.
constexpr char kCodeAlphabet[] = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";

std::string Hex(const unsigned char* bytes, size_t n) {
    // sodium_bin2hex also writes a terminating zero, hence the extra byte, dropped again below.
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.pop_back();
    return out;
}

}  // namespace

bool InitSecrets() {
    // sodium_init returns 1 when already initialised, so a repeated call succeeds too.
    return sodium_init() >= 0;
}

std::string NewDeviceSecret() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    std::string hex = Hex(bytes, sizeof bytes);
    sodium_memzero(bytes, sizeof bytes);
    return hex;
}

std::string NewLinkCode() {
    std::string code;
    // sizeof counts the terminating zero; less one, the pick is uniform over 0 to 30.
    for (size_t i = 0; i < kLinkCodeLength; ++i)
        code += kCodeAlphabet[randombytes_uniform(sizeof kCodeAlphabet - 1)];
    return code;
}

std::string NormaliseLinkCode(const std::string& typed, bool* oldLength) {
    std::string code;
    for (char c : typed) {
        if (c == ' ' || c == '-') continue;
        const char u = char(std::toupper(static_cast<unsigned char>(c)));
        bool known = false;
        for (const char* a = kCodeAlphabet; *a; ++a) known = known || *a == u;
        // One foreign character rejects the whole code and leaves oldLength untouched.
        if (!known) return {};
        code += u;
    }
    if (oldLength) *oldLength = code.size() == kOldLinkCodeLength;
    return code.size() == kLinkCodeLength ? code : std::string();
}

std::string HashSecret(const std::string& secret) {
    unsigned char hash[crypto_generichash_BYTES];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(secret.data()),
                       secret.size(), nullptr, 0);
    return Hex(hash, sizeof hash);
}

}  // namespace server
