// Finding this process's listening socket by port, through /proc/self/fd.
#include "server/listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace server {

bool TuneListener(int port, int backlog, int deferSeconds) {
    bool widened = false;
    // With an error code the iterator does not throw if the directory cannot be opened; the loop
    // then runs zero times and the result is false.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        int listening = 0;
        socklen_t len = sizeof listening;
        // Files and pipes fail the call, and connected sockets report 0, so both are skipped.
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &len) != 0 || !listening)
            continue;
        sockaddr_storage addr{};
        socklen_t alen = sizeof addr;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &alen) != 0) continue;
        int bound = -1;
        if (addr.ss_family == AF_INET)
            bound = ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
        if (addr.ss_family == AF_INET6)
            bound = ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
        // On Linux a second listen on a listening socket just changes its backlog, which the
        // kernel caps at its own limit.
        if (bound != port || listen(fd, backlog) != 0) continue;
        // The result is not checked: the return value speaks for the backlog alone.
        setsockopt(fd, IPPROTO_TCP, TCP_DEFER_ACCEPT, &deferSeconds, sizeof deferSeconds);
        widened = true;
    }
    return widened;
}

}  // namespace server
