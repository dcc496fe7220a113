// Leaderboard ranks and pages from the kept counts equal those of walking the whole board,
// with ties, improvements and scores across many blocks.
#include "server/board_index.h"
#include "tests/server/server_fixture.h"

namespace server_test {
namespace {

TEST(BoardIndex, RanksAndPagesMatchTheWholeBoardsOrder) {
    REQUIRE_CLUSTER();
    TestDatabase db;
    server::Limits limits;
    limits.maxClockFactor = 1e6;  // scores far above the players' waves
    TestServer s(db.Conninfo(), limits);
    std::vector<Device> players;
    const std::string path = "/v1/leaderboards/waves/scores";
    uint32_t seed = 7;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int i = 0; i < 48; ++i) {
        players.push_back(Register(s.Port(), "P" + std::to_string(i)));
        AgePlayers(s.Pool());
        // Ties on a few scores, and scores in many blocks of 256.
        const int score = i % 4 == 0 ? 300 : int(next() % 2000);
        ASSERT_EQ(Http(s.Port(), players.back().token).Post(path, Json{{"score", score}}).status,
                  200);
    }
    for (int i = 0; i < 48; i += 5)  // some improve, one into the tie
        Http(s.Port(), players[size_t(i)].token)
            .Post(path, Json{{"score", i == 5 ? 300 : int(2000 + next() % 3000)}});

    auto c = s.Pool().Acquire();
    server::PgResult whole = c->Exec(
        "SELECT player_id, score FROM scores WHERE board = 'waves' "
        "ORDER BY score DESC, achieved_at, player_id");
    ASSERT_EQ(whole.Rows(), 48);
    EXPECT_EQ(server::BoardTotal(*c, "waves"), 48);
    for (int i = 0; i < whole.Rows(); ++i)
        EXPECT_EQ(server::BoardRank(*c, "waves", whole.Int(i, 0)), i + 1) << "position " << i;
    for (int offset : {0, 1, 7, 11, 12, 13, 30, 45, 47, 48, 60}) {
        const auto page = server::BoardPage(*c, "waves", offset, 5);
        const int expected = std::max(0, std::min(5, 48 - offset));
        ASSERT_EQ(int(page.size()), expected) << offset;
        for (int k = 0; k < expected; ++k) {
            EXPECT_EQ(page[size_t(k)].player, whole.Int(offset + k, 0)) << offset << "+" << k;
            EXPECT_EQ(page[size_t(k)].score, whole.Int(offset + k, 1));
        }
    }
    // Through the route: the page around a tied player holds that player at its rank.
    const Device& tied = players[4];
    Answer around = Http(s.Port(), tied.token).Get("/v1/leaderboards/waves/around-me?limit=5");
    ASSERT_EQ(around.status, 200);
    const int64_t rank = around.body["player_rank"];
    bool found = false;
    for (const Json& e : around.body["entries"])
        if (e["me"]) found = e["rank"] == rank && e["score"] == 300;
    EXPECT_TRUE(found) << around.body.dump();
}

}  // namespace
}  // namespace server_test
