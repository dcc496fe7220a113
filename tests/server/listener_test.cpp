// The listening socket found by its port takes a longer queue and wakes only for connections
// that sent something; another port is left alone.
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "server/listener.h"

namespace {

// The queue length the kernel reports for a listening port (ss's Send-Q).
int Backlog(int port) {
    const std::string command =
        "ss -ltnH 'sport = :" + std::to_string(port) + "' | awk '{print $3}'";
    FILE* p = popen(command.c_str(), "r");
    int n = -1;
    if (p && std::fscanf(p, "%d", &n) != 1) n = -1;
    if (p) pclose(p);
    return n;
}

// TCP_DEFER_ACCEPT as the kernel holds it on this process's socket listening on `port`.
int DeferSeconds(int port) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_in a{};
        socklen_t len = sizeof a;
        int listening = 0;
        socklen_t l2 = sizeof listening;
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &l2) != 0 || !listening ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 ||
            a.sin_family != AF_INET || ntohs(a.sin_port) != port)
            continue;
        int defer = -1;
        socklen_t l3 = sizeof defer;
        getsockopt(fd, IPPROTO_TCP, TCP_DEFER_ACCEPT, &defer, &l3);
        return defer;
    }
    return -1;
}

TEST(ListenBacklog, TheServersListeningSocketGetsTheLongerQueue) {
    httplib::Server http;
    const int port = http.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    EXPECT_EQ(Backlog(port), 5);  // httplib's own
    EXPECT_TRUE(server::TuneListener(port, 1024));
    EXPECT_EQ(Backlog(port), 1024);
    // Silent connections wait in the kernel, not on a server thread (rounded up to the
    // kernel's retransmission steps).
    EXPECT_EQ(DeferSeconds(port) > 0, true);
    EXPECT_FALSE(server::TuneListener(port == 65535 ? 1 : port + 1, 1024));
}

}  // namespace
