// --web-root: the built page from the server's own origin, with the headers that let its
// threads run, beside an API that answers as before; nothing outside the folder is served.
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "server/server_options.h"
#include "tests/server/child_process.h"
#include "tests/server/server_fixture.h"

namespace server_test {
namespace {

namespace fs = std::filesystem;

// Runs the real server as a child process on a throwaway folder and asks it for page files, an API
// route and paths it must not serve, all through one client and so one origin.
TEST(WebRoot, ThePageAndTheApiShareOneOriginWithCrossOriginIsolation) {
    REQUIRE_CLUSTER();
    const fs::path base = fs::temp_directory_path() / ("fd-webroot-" + std::to_string(::getpid()));
    // The name holds only the process id, which can recur, and a failed ASSERT returns before the
    // cleanup at the end, so an old folder may still be here.
    fs::remove_all(base);
    fs::create_directories(base / "page");
    std::ofstream(base / "page" / "index.html") << "<!doctype html><title>page</title>";
    std::ofstream(base / "page" / "firewall-defence.wasm") << "\0asm";
    // Sits one level above the served folder, exactly where "/../secret.txt" would land if dot-dot
    // were followed.
    std::ofstream(base / "secret.txt") << "not for the page";
    TestDatabase db;
    ServerProcess server(db.Conninfo(), {"--web-root", (base / "page").string()});
    ASSERT_GT(server.Port(), 0);
    httplib::Client client("127.0.0.1", server.Port());

    auto index = client.Get("/");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->status, 200);
    EXPECT_NE(index->body.find("<title>page</title>"), std::string::npos);
    // Browsers grant cross-origin isolation, and with it the shared memory that WebAssembly
    // threads need, only when both this header and the next are present.
    EXPECT_EQ(index->get_header_value("Cross-Origin-Opener-Policy"), "same-origin");
    EXPECT_EQ(index->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp");
    // no-cache still permits storing the page, but the browser must revalidate it before each
    // reuse.
    EXPECT_EQ(index->get_header_value("Cache-Control"), "no-cache");
    auto wasm = client.Get("/firewall-defence.wasm");
    ASSERT_TRUE(wasm);
    EXPECT_EQ(wasm->status, 200);
    // Browsers refuse streaming compilation of a module sent with another type.
    EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");

    auto health = client.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_NE(health->body.find("\"ok\""), std::string::npos);
    EXPECT_EQ(health->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp");
    // A plain dot-dot, the same with %2e for each dot, and a name missing inside the folder: all
    // must give the same 404.
    for (const char* outside : {"/../secret.txt", "/%2e%2e/secret.txt", "/nothing.js"}) {
        auto r = client.Get(outside);
        ASSERT_TRUE(r) << outside;
        EXPECT_EQ(r->status, 404) << outside;
        EXPECT_EQ(r->body.find("not for the page"), std::string::npos) << outside;
    }
    server.Kill(SIGTERM);
    fs::remove_all(base);
}

TEST(WebRoot, AFolderThatIsNotThereIsRefusedByName) {
    // The folder is checked while options are parsed, so this test needs neither a database nor a
    // running server.
    const auto parsed = server::ParseServerOptions({"--web-root", "/no/such/folder"});
    EXPECT_EQ(parsed.error, "--web-root takes a folder, not '/no/such/folder'");
    // An existing folder passes, which ties the error above to the missing path and not to the
    // option itself.
    EXPECT_TRUE(server::ParseServerOptions({"--web-root", "/tmp"}).error.empty());
}

}  // namespace
}  // namespace server_test
