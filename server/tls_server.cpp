// TLS settings on httplib's SSL_CTX, set before the listener starts.
#include "server/tls_server.h"

#include <httplib.h>
#include <openssl/ssl.h>

namespace server {
namespace {

// TLS 1.2: ECDHE key exchange with AES-GCM or ChaCha20-Poly1305 only (no static RSA, no CBC,
// no SHA-1 MACs). TLS 1.3's suites are all forward-secret AEAD.
constexpr const char* kTls12Ciphers =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
    "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
    "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";
constexpr const char* kTls13Suites =
    "TLS_AES_128_GCM_SHA256:TLS_AES_256_GCM_SHA384:TLS_CHACHA20_POLY1305_SHA256";

bool Harden(SSL_CTX* ctx) {
    if (!ctx) return false;
    SSL_CTX_set_options(
        ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
    return SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION) == 1 &&
           SSL_CTX_set_cipher_list(ctx, kTls12Ciphers) == 1 &&
           SSL_CTX_set_ciphersuites(ctx, kTls13Suites) == 1;
}

}  // namespace

std::unique_ptr<httplib::SSLServer> MakeTlsServer(const std::string& cert, const std::string& key,
                                                  std::string* error) {
    auto tls = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    if (!tls->is_valid()) {
        if (error) *error = "cannot use the certificate or key";
        return nullptr;
    }
    if (!Harden(tls->ssl_context())) {
        if (error) *error = "cannot set the TLS versions and suites";
        return nullptr;
    }
    return tls;
}

}  // namespace server
