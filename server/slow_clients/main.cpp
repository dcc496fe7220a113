// firewall-defence-slow-clients: connections that hold a server without finishing a request,
// on this machine only. "drip" sends a request's headers one byte every few seconds; "idle"
// connects and sends nothing. Meanwhile /healthz is asked every 50 ms on a fresh connection.
// Bounded by --seconds; prints how many connections stayed open and /healthz's latencies.
//   firewall-defence-slow-clients --port P --mode drip|idle --connections N --seconds S
//                                 [--interval S]
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Config {
    int port = 0;
    std::string mode = "drip";
    int connections = 1000;
    int seconds = 30;
    int interval = 3;
};

int Connect(int port, bool blocking) {
    const int fd = socket(AF_INET, SOCK_STREAM | (blocking ? 0 : SOCK_NONBLOCK), 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
        close(fd);
        return -1;
    }
    return fd;
}

// One /healthz on a fresh connection; its time in ms, or -1.
double Health(int port) {
    const auto t0 = Clock::now();
    const int fd = Connect(port, true);
    if (fd < 0) return -1;
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    const char req[] = "GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    send(fd, req, sizeof req - 1, MSG_NOSIGNAL);
    char buf[512];
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    close(fd);
    if (n < 12 || std::strncmp(buf + 9, "200", 3) != 0) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

bool Parse(int argc, char** argv, Config& c) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--port") {
            c.port = std::stoi(v);
        } else if (a == "--mode") {
            c.mode = v;
        } else if (a == "--connections") {
            c.connections = std::stoi(v);
        } else if (a == "--seconds") {
            c.seconds = std::stoi(v);
        } else if (a == "--interval") {
            c.interval = std::stoi(v);
        } else {
            return false;
        }
    }
    return c.port > 0 && (c.mode == "drip" || c.mode == "idle") && c.connections > 0 &&
           c.connections <= 19000 && c.seconds > 0 && c.seconds <= 600 && c.interval > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Config cfg;
    if (!Parse(argc, argv, cfg)) {
        std::fprintf(stderr,
                     "usage: firewall-defence-slow-clients --port P --mode drip|idle "
                     "--connections N (at most 19000) --seconds S (at most 600) [--interval S]\n");
        return 2;
    }
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    // The headers a dripping connection sends, one byte at a time; never finished.
    const std::string header =
        "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Slow: " + std::string(100000, 'a');
    struct Slow {
        int fd = -1;
        size_t sent = 0;
    };
    std::vector<Slow> slow(size_t(cfg.connections));
    int opened = 0, dropped = 0;
    auto open = [&](Slow& s) {
        s.fd = Connect(cfg.port, false);
        s.sent = 0;
        if (s.fd >= 0) ++opened;
    };
    for (Slow& s : slow) open(s);

    std::vector<double> health;
    int healthFailed = 0;
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(cfg.seconds);
    auto nextDrip = start;
    int openAtEnd = 0;
    while (Clock::now() < end) {
        if (Clock::now() >= nextDrip) {
            nextDrip += std::chrono::seconds(cfg.interval);
            for (Slow& s : slow) {
                if (s.fd < 0) {
                    open(s);
                    continue;
                }
                // A peer that closed shows as readable with nothing to read.
                pollfd p{s.fd, POLLIN, 0};
                char c;
                if (poll(&p, 1, 0) == 1 && recv(s.fd, &c, 1, MSG_DONTWAIT) <= 0) {
                    close(s.fd);
                    ++dropped;
                    open(s);
                    continue;
                }
                if (cfg.mode == "drip" && s.sent < header.size() &&
                    send(s.fd, header.data() + s.sent, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1)
                    ++s.sent;
            }
        }
        const double ms = Health(cfg.port);
        if (ms < 0) {
            ++healthFailed;
        } else {
            health.push_back(ms);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (Slow& s : slow) {
        if (s.fd < 0) continue;
        pollfd p{s.fd, POLLIN, 0};
        char c;
        if (!(poll(&p, 1, 0) == 1 && recv(s.fd, &c, 1, MSG_DONTWAIT) <= 0)) ++openAtEnd;
        close(s.fd);
    }
    std::sort(health.begin(), health.end());
    auto pct = [&](double q) {
        return health.empty() ? 0.0 : health[size_t(q * double(health.size() - 1))];
    };
    std::printf("%s connections    %d asked, %d open at the end, %d dropped by the server\n",
                cfg.mode.c_str(), cfg.connections, openAtEnd, dropped);
    std::printf("healthz beside them p50 %.2f ms  p99 %.2f ms  worst %.2f ms  failed %d\n",
                pct(0.5), pct(0.99), health.empty() ? 0.0 : health.back(), healthFailed);
    return 0;
}
