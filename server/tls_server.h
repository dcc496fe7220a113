// The HTTPS listener: TLS 1.2 and 1.3 only, forward-secret AEAD suites only.
#pragma once

#include <memory>
#include <string>

namespace httplib {
class SSLServer;
}

namespace server {

// Nothing (and `error` set) when the certificate or key cannot be used.
std::unique_ptr<httplib::SSLServer> MakeTlsServer(const std::string& cert, const std::string& key,
                                                  std::string* error);

}  // namespace server
