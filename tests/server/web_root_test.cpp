// --web-root: the page's files on the API's origin with the isolation headers and their
// content types; nothing outside the folder, no listing, the API's paths never shadowed.
#include <filesystem>
#include <fstream>

#include "server/server_options.h"
#include "tests/server/raw_http.h"
#include "tests/server/server_fixture.h"

namespace server_test {
namespace {

namespace fs = std::filesystem;

class WebRoot : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_CLUSTER();
        char tmpl[] = "/tmp/fd-webroot-XXXXXX";
        base_ = mkdtemp(tmpl);
        const fs::path page = base_ / "page";
        fs::create_directories(page / "sub" / "dir");
        fs::create_directories(page / "v1");
        for (const auto& [name, text] : Files()) Write(page / name, text);
        Write(page / ".hidden", "hidden");
        Write(page / "v1" / "me", "not the API");
        Write(base_ / "secret.txt", "outside");
        fs::create_symlink(base_ / "secret.txt", page / "out.txt");
        fs::create_symlink(page / "game.js", page / "alias.js");
        fs::create_directory_symlink(base_, page / "up");
        db_ = std::make_unique<TestDatabase>();
        server_ = std::make_unique<TestServer>(db_->Conninfo(), server::Limits{}, page.string());
    }
    void TearDown() override {
        server_.reset();
        if (!base_.empty()) fs::remove_all(base_);
    }
    static std::vector<std::pair<std::string, std::string>> Files() {
        return {{"index.html", "<!doctype html>"},
                {"game.js", "let a = 1;"},
                {"game.wasm", std::string("\0asm", 4)},
                {"game.data", std::string(200000, 'd')},
                {"app.json", "{}"},
                {"manifest.webmanifest", "{\"name\":1}"},
                {"icon.svg", "<svg/>"},
                {"icon.png", "\x89PNG"},
                {"favicon.ico", "ico"},
                {"sub/dir/deep.txt", "deep"}};
    }
    static void Write(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    int Port() { return server_->Port(); }
    fs::path base_;
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<TestServer> server_;
};

void ExpectIsolated(const RawAnswer& a, const std::string& what) {
    EXPECT_EQ(a.Header("Cross-Origin-Opener-Policy"), "same-origin") << what;
    EXPECT_EQ(a.Header("Cross-Origin-Embedder-Policy"), "require-corp") << what;
    EXPECT_EQ(a.Header("Cross-Origin-Resource-Policy"), "same-origin") << what;
}

TEST_F(WebRoot, ThePagesFilesComeWithTheirTypesAndTheIsolationHeaders) {
    const std::pair<const char*, const char*> types[] = {
        {"/", "text/html; charset=utf-8"},
        {"/index.html", "text/html; charset=utf-8"},
        {"/game.js", "text/javascript; charset=utf-8"},
        {"/game.wasm", "application/wasm"},
        {"/game.data", "application/octet-stream"},
        {"/app.json", "application/json"},
        {"/manifest.webmanifest", "application/manifest+json"},
        {"/icon.svg", "image/svg+xml"},
        {"/icon.png", "image/png"},
        {"/favicon.ico", "image/x-icon"},
        {"/sub/dir/deep.txt", "text/plain; charset=utf-8"},
    };
    for (const auto& [path, type] : types) {
        const RawAnswer a = Raw(Port(), "GET", path);
        EXPECT_EQ(a.status, 200) << path;
        EXPECT_EQ(a.Header("Content-Type"), type) << path;
        std::string name = std::string(path) == "/" ? "index.html" : std::string(path).substr(1);
        for (const auto& [file, text] : Files())
            if (file == name) {
                EXPECT_EQ(a.body, text) << path;
            }
        ExpectIsolated(a, path);
    }
    const RawAnswer head = Raw(Port(), "HEAD", "/game.data");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.body, "");
    // The API answers with the same headers, and keeps its paths.
    const RawAnswer health = Raw(Port(), "GET", "/healthz");
    EXPECT_EQ(health.status, 200);
    ExpectIsolated(health, "/healthz");
    EXPECT_EQ(Raw(Port(), "GET", "/v1/me").status, 401);
    EXPECT_EQ(Raw(Port(), "GET", "/v1/me/x").status, 401);  // the folder's v1/ is never served
}

TEST_F(WebRoot, NothingOutsideTheFolderNoListingAndOneAnswerForEveryRefusal) {
    const RawAnswer missing = Raw(Port(), "GET", "/nothing.js");
    ASSERT_EQ(missing.status, 404);
    ExpectIsolated(missing, "404");
    EXPECT_EQ(Json::parse(missing.body, nullptr, false).value("error", ""), "not_found");
    for (const char* path :
         {"/sub", "/sub/", "/sub/dir/", "/../secret.txt", "/%2e%2e/secret.txt",
          "/%2E%2E%2Fsecret.txt", "/sub/%2e%2e/%2e%2e/secret.txt", "/sub/..%2f..%2fsecret.txt",
          "/sub/..%5c..%5csecret.txt", "/out.txt", "/alias.js", "/up/secret.txt", "/.hidden",
          "/%2ehidden", "//secret.txt", "/./index.html", "/index.html%00.png", "/nothing"}) {
        const RawAnswer a = Raw(Port(), "GET", path);
        EXPECT_TRUE(a.status == 404 || a.status == 400) << path << " " << a.status;
        EXPECT_EQ(a.body.find("outside"), std::string::npos) << path;
        EXPECT_EQ(a.body.find("hidden\""), std::string::npos) << path;
        EXPECT_EQ(a.body.find("deep"), std::string::npos) << path;
        if (a.status == 404) {
            EXPECT_EQ(a.body, missing.body) << path;
        }
    }
}

TEST(WebRootOption, TheOptionNamesAFolder) {
    const auto parsed = server::ParseServerOptions({"--web-root", "/tmp"});
    EXPECT_TRUE(parsed.error.empty());
    EXPECT_EQ(parsed.options.webRoot, "/tmp");
    EXPECT_FALSE(server::ParseServerOptions({"--web-root"}).error.empty());
    std::string why;
    EXPECT_FALSE(server::StaticFiles::Open("/nonexistent-folder-fd", &why));
    EXPECT_NE(why.find("not a folder"), std::string::npos);
}

}  // namespace
}  // namespace server_test
