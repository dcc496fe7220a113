// The score and block counts of the leaderboards, and the ranks and pages found from them.
#include "server/board_index.h"

#include <map>

namespace server {
namespace {

// Table and column names cannot be bound as SQL parameters, so they are joined into the text; the
// callers here pass literals. The board and the numbers are bound.
void Add(PgConnection& c, const char* table, const char* column, const std::string& board,
         const std::map<int64_t, int64_t>& deltas) {
    // Ascending keys: two moves at once lock the rows in the same order, never a deadlock.
    for (const auto& [key, delta] : deltas) {
        // A move inside one block cancels out: from 300 to 310, block 1 gets -1 and +1, and its
        // row is neither written nor locked.
        if (delta == 0) continue;
        // A key without a row starts at its delta, and an existing row has the delta added by the
        // database, so no count is read here first and then written back stale.
        c.Exec(std::string("INSERT INTO ") + table + " AS t (board, " + column +
                   ", entries) VALUES ($1, $2, $3) ON CONFLICT (board, " + column +
                   ") DO UPDATE SET entries = t.entries + EXCLUDED.entries",
               {board, std::to_string(key), std::to_string(delta)});
    }
}

// Where the 0-based position `offset` falls among rows ordered by `key` descending, with
// their entry counts: the key, and how many entries come before that key's first one.
bool Locate(const PgResult& counts, int64_t offset, int64_t& key, int64_t& before) {
    int64_t seen = 0;
    for (int i = 0; i < counts.Rows(); ++i) {
        const int64_t n = counts.Int(i, 1);
        // With counts 5 and 3, offset 6 passes the first key (seen becomes 5) and stops at the
        // second, as 6 < 8, with before = 5. An offset at or past the total returns false and
        // leaves both outputs as they were.
        if (offset < seen + n) {
            key = counts.Int(i, 0);
            before = seen;
            return true;
        }
        seen += n;
    }
    return false;
}

}  // namespace

// Collects the changes per key before writing. Going from 255 to 256 moves one entry between the
// two scores and also from block 0 to block 1. Scores are written before blocks in every call,
// which keeps the lock order the same across the two tables.
void MoveScoreCount(PgConnection& c, const std::string& board, int64_t from, int64_t to) {
    std::map<int64_t, int64_t> scores, blocks;
    if (from >= 0) {
        --scores[from];
        --blocks[from / kScoreBlock];
    }
    ++scores[to];
    ++blocks[to / kScoreBlock];
    Add(c, "board_score_counts", "score", board, scores);
    Add(c, "board_block_counts", "block", board, blocks);
}

// Adds up what stands ahead, from coarse to fine. For a score of 300 (block 1) that is the blocks
// from 2 up, then the scores 301 to 511 from the score counts, then the tied entries that came
// earlier. The sums need COALESCE because a sum over no rows is NULL and would make the whole rank
// NULL.
int64_t BoardRank(PgConnection& c, const std::string& board, int64_t player) {
    PgResult r = c.Exec(
        "WITH me AS (SELECT score, achieved_at, player_id FROM scores "
        "WHERE board = $1 AND player_id = $2) "
        "SELECT 1 + COALESCE((SELECT sum(entries) FROM board_block_counts "
        "WHERE board = $1 AND block > me.score / $3), 0) "
        "+ COALESCE((SELECT sum(entries) FROM board_score_counts WHERE board = $1 "
        "AND score > me.score AND score < (me.score / $3 + 1) * $3), 0) "
        "+ (SELECT count(*) FROM scores o WHERE o.board = $1 AND o.score = me.score "
        "AND (o.achieved_at, o.player_id) < (me.achieved_at, me.player_id)) FROM me",
        {board, std::to_string(player), std::to_string(kScoreBlock)});
    return r.Rows() == 1 ? r.Int(0, 0) : 0;
}

int64_t BoardTotal(PgConnection& c, const std::string& board) {
    return c
        .Exec("SELECT COALESCE(sum(entries), 0) FROM board_block_counts WHERE board = $1", {board})
        .Int(0, 0);
}

std::vector<BoardEntry> BoardPage(PgConnection& c, const std::string& board, int64_t offset,
                                  int limit) {
    std::vector<BoardEntry> out;
    // Descending blocks follow the rank order, so running sums are offsets. Rows that moves have
    // brought down to zero are left out.
    PgResult blocks = c.Exec(
        "SELECT block, entries FROM board_block_counts WHERE board = $1 AND entries > 0 "
        "ORDER BY block DESC",
        {board});
    int64_t block = 0, beforeBlock = 0;
    if (!Locate(blocks, offset, block, beforeBlock)) return out;
    // The range is half open: block 195 reads scores 49,920 to 50,175.
    PgResult scores = c.Exec(
        "SELECT score, entries FROM board_score_counts WHERE board = $1 AND entries > 0 "
        "AND score >= $2 AND score < $3 ORDER BY score DESC",
        {board, std::to_string(block * kScoreBlock), std::to_string((block + 1) * kScoreBlock)});
    int64_t score = 0, beforeScore = 0;
    if (!Locate(scores, offset - beforeBlock, score, beforeScore)) return out;
    // For offset 1000 with 900 entries in higher blocks and 95 on higher scores of this block, the
    // page starts 5 entries into the tie.
    const int64_t within = offset - beforeBlock - beforeScore;
    // The entries tied on the first score from their position, then the scores below it.
    PgResult rows = c.Exec(
        "SELECT player_id, name, score FROM ("
        "(SELECT 0 AS part, s.player_id, p.name, s.score, s.achieved_at FROM scores s "
        "JOIN players p ON p.id = s.player_id WHERE s.board = $1 AND s.score = $2 "
        "ORDER BY s.achieved_at, s.player_id OFFSET $3 LIMIT $4) UNION ALL "
        "(SELECT 1, s.player_id, p.name, s.score, s.achieved_at FROM scores s "
        "JOIN players p ON p.id = s.player_id WHERE s.board = $1 AND s.score < $2 "
        "ORDER BY s.score DESC, s.achieved_at, s.player_id LIMIT $4)) page "
        "ORDER BY part, score DESC, achieved_at, player_id LIMIT $4",
        {board, std::to_string(score), std::to_string(within), std::to_string(limit)});
    for (int i = 0; i < rows.Rows(); ++i)
        out.push_back({rows.Int(i, 0), rows.Text(i, 1), rows.Int(i, 2)});
    return out;
}

}  // namespace server
