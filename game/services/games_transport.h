// GamesTransport: how the networked games service reaches its server. The game speaks only
// this; the HTTP client behind it lives in app/, so game/ links no networking library.
#pragma once

#include <string>

struct TransportReply {
    int status = 0;     // the HTTP status; 0 when the server was not reached
    std::string body;   // JSON
    std::string error;  // why the server was not reached (time-out, certificate, refused)
};

class GamesTransport {
  public:
    virtual ~GamesTransport() = default;
    // One request, with its time-outs; `bearer` empty for the routes that need no sign-in.
    // Called on the service's worker thread only.
    virtual TransportReply Send(const std::string& method, const std::string& path,
                                const std::string& body, const std::string& bearer) = 0;
    // No request is waiting: the connection is closed rather than held open on the server.
    virtual void Idle() {}
    // Where the server is, for the device file: a secret belongs to one server.
    virtual std::string ServerName() const = 0;
};
