// Requests written byte for byte on a socket, for what the client libraries would tidy up
// (encoded paths, framing headers, dripping bodies).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace server_test {

struct RawAnswer {
    int status = 0;
    std::string head, body;
    std::string Header(const std::string& name) const {
        const size_t at = head.find("\r\n" + name + ": ");
        if (at == std::string::npos) return "";
        const size_t from = at + name.size() + 4;
        return head.substr(from, head.find("\r\n", from) - from);
    }
};

inline int ConnectLoopback(int port, int timeoutSeconds = 5) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval tv{timeoutSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads until the server closes (or the time-out) and splits the first answer.
inline RawAnswer ReadAnswer(int fd) {
    RawAnswer out;
    std::string all;
    char buf[4096];
    for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) all.append(buf, size_t(n));
    const size_t end = all.find("\r\n\r\n");
    if (all.size() > 12 && end != std::string::npos) {
        out.status = std::atoi(all.c_str() + 9);
        out.head = all.substr(0, end + 2);
        out.body = all.substr(end + 4);
    }
    return out;
}

// The whole request as written; the answer of a server that closes after it.
inline RawAnswer RawRequest(int port, const std::string& request) {
    const int fd = ConnectLoopback(port);
    RawAnswer out;
    if (fd < 0) return out;
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    out = ReadAnswer(fd);
    close(fd);
    return out;
}

inline RawAnswer Raw(int port, const std::string& method, const std::string& target) {
    return RawRequest(port,
                      method + " " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
}

}  // namespace server_test
