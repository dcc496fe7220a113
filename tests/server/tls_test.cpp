// TLS: the server's own HTTPS answers, and the game's client refuses a server whose
// certificate it cannot check, sending it nothing it could keep.
#include <cstdlib>
#include <filesystem>

#include "app/games_service_url.h"
#include "app/http_games_transport.h"
#include "game/services/net_games_service.h"
#include "server/tls_server.h"
#include "tests/server/server_fixture.h"

namespace server_test {
namespace {

namespace fs = std::filesystem;

// A self-signed certificate for 127.0.0.1, made with the openssl tool.
struct SelfSigned {
    SelfSigned() {
        dir = (fs::temp_directory_path() / ("fd-tls-" + std::to_string(::getpid()))).string();
        fs::create_directories(dir);
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1 -keyout " +
            dir + "/key.pem -out " + dir + "/cert.pem >/dev/null 2>&1";
        ok = std::system(command.c_str()) == 0;
    }
    ~SelfSigned() { fs::remove_all(dir); }
    std::string dir;
    bool ok = false;
};

TEST(Tls, TheClientRefusesAServerWhoseCertificateItCannotCheck) {
    REQUIRE_CLUSTER();
    SelfSigned cert;
    ASSERT_TRUE(cert.ok) << "openssl could not make a certificate";
    TestDatabase db;
    server::PgPool pool(db.Conninfo(), 4);
    server::InitSecrets();
    {
        auto c = pool.Acquire();
        server::Migrate(*c);
    }
    server::Api api(pool, {});
    auto made = server::MakeTlsServer(cert.dir + "/cert.pem", cert.dir + "/key.pem", nullptr);
    ASSERT_TRUE(made);
    httplib::SSLServer& https = *made;
    api.Install(https);
    const int port = https.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { https.listen_after_bind(); });
    while (!https.is_running()) std::this_thread::yield();

    // The server speaks HTTPS: a client told to trust this certificate gets its answer.
    httplib::SSLClient trusting("127.0.0.1", port);
    trusting.set_ca_cert_path((cert.dir + "/cert.pem").c_str());
    trusting.enable_server_certificate_verification(true);
    auto health = trusting.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);

    // The game's client checks against the system's authorities: a self-signed server is not
    // the server, and sign-in fails before anything is registered.
    auto url = app::ParseGamesServiceUrl("https://127.0.0.1:" + std::to_string(port), nullptr);
    ASSERT_TRUE(url);
    NetGamesService::Config config;
    config.deviceFile = cert.dir + "/device";
    config.waitInPump = true;
    NetGamesService service(app::MakeHttpGamesTransport(*url, {2, 5}), config);
    bool signedIn = true;
    service.SignIn([&](bool ok) { signedIn = ok; });
    service.Pump();
    EXPECT_FALSE(signedIn);
    EXPECT_FALSE(fs::exists(config.deviceFile));
    {
        auto c = pool.Acquire();
        EXPECT_EQ(c->Exec("SELECT count(*) FROM devices").Int(0, 0), 0);
    }
    https.stop();
    thread.join();
}

// Whether `openssl s_client` completes a handshake with these client settings.
bool Handshakes(int port, const std::string& settings) {
    const std::string command =
        "echo | timeout 10 openssl s_client -connect 127.0.0.1:" + std::to_string(port) + " " +
        settings + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

TEST(Tls, OnlyForwardSecretAeadSuitesOnTls12And13AreOffered) {
    REQUIRE_CLUSTER();
    SelfSigned cert;
    ASSERT_TRUE(cert.ok) << "openssl could not make a certificate";
    TestDatabase db;
    server::PgPool pool(db.Conninfo(), 2);
    server::Api api(pool, {});
    auto https = server::MakeTlsServer(cert.dir + "/cert.pem", cert.dir + "/key.pem", nullptr);
    ASSERT_TRUE(https);
    api.Install(*https);
    const int port = https->bind_to_any_port("127.0.0.1");
    std::thread thread([&] { https->listen_after_bind(); });
    while (!https->is_running()) std::this_thread::yield();
    struct Case {
        const char* settings;
        bool accepted;
    };
    // The client's own security level is lowered so that only the server can say no.
    const Case cases[] = {
        {"-tls1_3", true},
        {"-tls1_3 -ciphersuites TLS_CHACHA20_POLY1305_SHA256", true},
        {"-tls1_2 -cipher ECDHE-RSA-AES128-GCM-SHA256", true},
        {"-tls1_2 -cipher ECDHE-RSA-CHACHA20-POLY1305", true},
        {"-tls1_2 -cipher AES128-GCM-SHA256@SECLEVEL=0", false},  // no forward secrecy
        {"-tls1_2 -cipher AES256-GCM-SHA384@SECLEVEL=0", false},
        {"-tls1_2 -cipher ECDHE-RSA-AES128-SHA@SECLEVEL=0", false},     // CBC, SHA-1
        {"-tls1_2 -cipher ECDHE-RSA-AES256-SHA384@SECLEVEL=0", false},  // CBC
        {"-tls1_2 -cipher DHE-RSA-AES128-GCM-SHA256@SECLEVEL=0", false},
        {"-tls1_1 -cipher DEFAULT@SECLEVEL=0", false},
        {"-tls1 -cipher DEFAULT@SECLEVEL=0", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Handshakes(port, c.settings), c.accepted) << c.settings;
    https->stop();
    thread.join();
}

}  // namespace
}  // namespace server_test
