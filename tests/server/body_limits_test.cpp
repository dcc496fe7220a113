// Bodies on the wire: the cap counts the decoded bytes as they are read (a chunked body stops
// at the cap), no content coding, JSON only, one framing. Nothing refused is stored.
#include "tests/server/raw_http.h"
#include "tests/server/server_fixture.h"

namespace server_test {
namespace {

class BodyLimits : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_CLUSTER();
        db_ = std::make_unique<TestDatabase>();
        server_ = std::make_unique<TestServer>(db_->Conninfo());
        ada_ = Register(Port(), "Ada");
    }
    int Port() { return server_->Port(); }
    std::string Head(const std::string& extra) {
        return "PUT " + ada_.Base() +
               "/saves/Vorn_Save HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
               "Authorization: Bearer " +
               ada_.token + "\r\n" + extra + "\r\n";
    }
    std::string GoodBody() {
        return Json{{"data", SaveText(5)}, {"description", ""}, {"played_time", 5}}.dump();
    }
    int64_t Saves() {
        auto c = server_->Pool().Acquire();
        return c->Exec("SELECT count(*) FROM saved_games").Int(0, 0);
    }
    static std::string Chunk(const std::string& data) {
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", data.size());
        return size + data + "\r\n";
    }
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<TestServer> server_;
    Device ada_;
};

TEST_F(BodyLimits, HeadersThatBreakTheRulesAreRefusedBeforeTheBodyIsRead) {
    const std::string body = GoodBody();
    const std::string len = "Content-Length: " + std::to_string(body.size()) + "\r\n";
    struct Case {
        const char* what;
        std::string headers;
        std::string sent;  // the body bytes actually sent
        int status;
        const char* error;
    };
    const Case cases[] = {
        // Only the headers are sent: the answer comes without waiting for the promised body.
        {"a length over the cap", "Content-Type: application/json\r\nContent-Length: 2000000\r\n",
         "", 413, "body_too_large"},
        {"a compressed body", "Content-Type: application/json\r\nContent-Encoding: gzip\r\n" + len,
         "", 415, "content_encoding"},
        {"a body not JSON", "Content-Type: text/plain\r\n" + len, body, 415, "content_type"},
        {"no content type", len, body, 415, "content_type"},
        {"two lengths", "Content-Type: application/json\r\n" + len + "Content-Length: 3\r\n", body,
         400, "bad_framing"},
        {"a length and chunked",
         "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n" + len, body, 400,
         "bad_framing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RawAnswer a = RawRequest(Port(), Head(c.headers) + c.sent);
        EXPECT_EQ(a.status, c.status) << a.head;
        EXPECT_EQ(Json::parse(a.body, nullptr, false).value("error", ""), c.error) << a.body;
    }
    EXPECT_EQ(Saves(), 0);
    // The same body, well framed, is taken: by length and chunked.
    EXPECT_EQ(RawRequest(Port(), Head("Content-Type: application/json\r\n" + len) + body).status,
              200);
    const RawAnswer chunked =
        RawRequest(Port(), Head("Content-Type: application/json; charset=utf-8\r\n"
                                "Transfer-Encoding: chunked\r\n") +
                               Chunk(body.substr(0, 10)) + Chunk(body.substr(10)) + "0\r\n\r\n");
    EXPECT_EQ(chunked.status, 200) << chunked.body;
}

TEST_F(BodyLimits, AChunkedBodyStopsAtTheCap) {
    const int fd = ConnectLoopback(Port());
    ASSERT_GE(fd, 0);
    const std::string head =
        Head("Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n");
    send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    // Up to 64 MiB offered; the server must stop taking them shortly after 1 MiB.
    const std::string chunk = Chunk(std::string(64 * 1024, '7'));
    size_t sent = 0;
    while (sent < (64u << 20)) {
        const ssize_t n = send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
    }
    const RawAnswer a = ReadAnswer(fd);
    close(fd);
    // Socket buffers on both ends hold a few MiB at most.
    EXPECT_LT(sent, 16u << 20);
    EXPECT_EQ(a.status, 413) << a.head;
    EXPECT_EQ(Saves(), 0);
}

}  // namespace
}  // namespace server_test
