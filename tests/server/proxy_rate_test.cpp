// --trust-proxy: X-Real-IP is believed only from the named proxies, so a spoofed header buys a
// guesser nothing; rate rows expire and are deleted by whichever request comes next.
#include "server/networks.h"
#include "server/server_options.h"
#include "tests/server/server_fixture.h"

namespace server_test {
namespace {

int RegisterFrom(int port, const std::string& realIp) {
    httplib::Client c("127.0.0.1", port);
    httplib::Headers h;
    if (!realIp.empty()) h.emplace("X-Real-IP", realIp);
    auto r = c.Post("/v1/devices", h, "{}", "application/json");
    return r ? r->status : -1;
}

// The hour-long window keeps counts from starting over mid-test. The list must parse, since the
// result is dereferenced unchecked.
server::Limits Bounded(const std::string& proxies) {
    server::Limits l;
    l.addressRequestsPerMinute = 3;
    l.rateWindowSeconds = 3600;
    l.trustedProxies = *server::ParseNetworks(proxies, nullptr);
    return l;
}

TEST(TrustProxy, AHeaderFromAPeerThatIsNoProxyIsIgnored) {
    REQUIRE_CLUSTER();
    TestDatabase db;
    TestServer s(db.Conninfo(), Bounded("10.0.0.0/8,::2"));
    int admitted = 0;
    // Six different headers: if they were believed, each would have its own count and all six
    // would pass.
    for (int i = 0; i < 6; ++i)
        admitted += RegisterFrom(s.Port(), "198.51.100." + std::to_string(i)) == 201;
    EXPECT_EQ(admitted, 3);  // all counted against 127.0.0.1
}

TEST(TrustProxy, FromAProxyEachClientAddressHasItsOwnBound) {
    REQUIRE_CLUSTER();
    TestDatabase db;
    TestServer s(db.Conninfo(), Bounded("127.0.0.0/8"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RegisterFrom(s.Port(), "198.51.100." + std::to_string(i)), 201);
    int admitted = 0;
    // One address five times: three pass, whereas the five different ones above all did.
    for (int i = 0; i < 5; ++i) admitted += RegisterFrom(s.Port(), "2001:db8::7") == 201;
    EXPECT_EQ(admitted, 3);
    // A header that is no address counts against the proxy itself.
    admitted = 0;
    // All four share the proxy's own count, so three pass. A list of addresses is not split, and
    // an octet of 300 is no address.
    for (const char* junk : {"evil", "1.2.3.4, 5.6.7.8", "", "::ffff:300.1.1.1"})
        admitted += RegisterFrom(s.Port(), junk) == 201;
    EXPECT_EQ(admitted, 3);
}

TEST(TrustProxy, ExpiredRateRowsAreDeleted) {
    REQUIRE_CLUSTER();
    TestDatabase db;
    TestServer s(db.Conninfo());
    {
        auto c = s.Pool().Acquire();
        c->Exec(
            "INSERT INTO rate_counters (bucket, window_start, hits, expires_at) "
            "SELECT 'address:10.9.' || g, 1, 5, 1000 FROM generate_series(1, 50) g");
    }
    // A single ordinary request is enough to clear all fifty rows.
    EXPECT_EQ(RegisterFrom(s.Port(), ""), 201);
    auto c = s.Pool().Acquire();
    EXPECT_EQ(c->Exec("SELECT count(*) FROM rate_counters WHERE expires_at <= 1000").Int(0, 0), 0);
    EXPECT_GT(c->Exec("SELECT count(*) FROM rate_counters").Int(0, 0), 0);  // the live one
}

TEST(TrustProxyOption, AddressesAndNetworksParseAndMatch) {
    const auto nets = server::ParseNetworks("10.0.0.0/8,192.168.1.7,::1,2001:db8::/32", nullptr);
    ASSERT_TRUE(nets);
    // A bare address matches only itself, and an IPv4 address written in IPv6 form matches the
    // IPv4 network.
    for (const char* in : {"10.200.3.4", "192.168.1.7", "::1", "2001:db8:1::9", "::ffff:10.0.0.1"})
        EXPECT_TRUE(server::InNetworks(*nets, in)) << in;
    for (const char* out : {"11.0.0.1", "192.168.1.8", "::2", "2001:db9::1", "junk", ""})
        EXPECT_FALSE(server::InNetworks(*nets, out)) << out;
    // Prefixes may not exceed 32 or 128 bits, host names are not looked up, and a trailing comma
    // spoils the whole list.
    for (const char* bad : {"", "10.0.0.0/33", "10.0.0.0/", "::1/129", "host.example", "10.0.0.1,"})
        EXPECT_FALSE(server::ParseNetworks(bad, nullptr)) << bad;
    EXPECT_FALSE(server::ParseServerOptions({"--trust-proxy"}).error.empty());
    EXPECT_FALSE(server::ParseServerOptions({"--trust-proxy", "everyone"}).error.empty());
    EXPECT_EQ(server::ParseServerOptions({"--trust-proxy", "127.0.0.1"})
                  .options.limits.trustedProxies.size(),
              1u);
}

}  // namespace
}  // namespace server_test

namespace server_test {
namespace {

int Guess(int port, const std::string& realIp, const std::string& code) {
    httplib::Client c("127.0.0.1", port);
    auto r = c.Post("/v1/link", {{"X-Real-IP", realIp}}, Json{{"code", code}}.dump(),
                    "application/json");
    return r ? r->status : -1;
}

TEST(LinkGuesses, WrongGuessesAreCountedPerAddressAndInTotal) {
    REQUIRE_CLUSTER();
    TestDatabase db;
    server::Limits l = Bounded("127.0.0.1");
    // These two are set high so that only the wrong-guess limits can cause a 429.
    l.addressRequestsPerMinute = 1000;
    l.linkAttemptsPerAddress = 1000;
    l.linkWrongPerAddress = 2;
    l.linkWrongTotal = 5;
    TestServer s(db.Conninfo(), l);
    const Device ada = Register(s.Port(), std::string("Ada"));
    const std::string code =
        Http(s.Port(), ada.token).Post(ada.Base() + "/link-codes", Json::object()).body["code"];
    EXPECT_EQ(Guess(s.Port(), "198.51.100.1", "AAAAAAAAAAAA"), 404);
    EXPECT_EQ(Guess(s.Port(), "198.51.100.1", "AAAAAAAAAAAB"), 404);
    // Two wrong ones: this address waits, even with the right code.
    EXPECT_EQ(Guess(s.Port(), "198.51.100.1", code), 429);
    // Wrong guesses three to five. The refused right code was not counted: otherwise the total
    // would reach five one guess earlier and the last would get 429.
    EXPECT_EQ(Guess(s.Port(), "198.51.100.2", "AAAAAAAAAAAC"), 404);
    EXPECT_EQ(Guess(s.Port(), "198.51.100.3", "AAAAAAAAAAAD"), 404);
    EXPECT_EQ(Guess(s.Port(), "198.51.100.4", "AAAAAAAAAAAE"), 404);
    // Five wrong ones from everyone together: every address waits.
    EXPECT_EQ(Guess(s.Port(), "198.51.100.5", code), 429);
    auto c = s.Pool().Acquire();
    // Only Ada's device exists, so neither blocked use of the right code linked one.
    EXPECT_EQ(c->Exec("SELECT count(*) FROM devices").Int(0, 0), 1);
}

}  // namespace
}  // namespace server_test
