// The listening socket found by its port takes a longer queue; another port is left alone.
#include <httplib.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "server/listen_backlog.h"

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

TEST(ListenBacklog, TheServersListeningSocketGetsTheLongerQueue) {
    httplib::Server http;
    const int port = http.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    EXPECT_EQ(Backlog(port), 5);  // httplib's own
    EXPECT_TRUE(server::WidenListenBacklog(port, 1024));
    EXPECT_EQ(Backlog(port), 1024);
    EXPECT_FALSE(server::WidenListenBacklog(port == 65535 ? 1 : port + 1, 1024));
}

}  // namespace
