// Leaderboard ranks and pages that never walk the board: each board keeps how many entries
// hold each score and each block of scores, so a rank or an offset is found by summing a few
// hundred counts, and only the entries tied on one score are walked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/pg.h"

namespace server {

inline constexpr int64_t kScoreBlock = 256;  // scores per block: 391 blocks span 0..100,000

// The counts follow a player's entry moving from `from` (-1: a new entry) to `to`. Runs in
// the caller's transaction, with the player's row locked.
void MoveScoreCount(PgConnection& c, const std::string& board, int64_t from, int64_t to);

// 1 for the best entry (highest score, then the earliest, then the lowest player id); 0
// when the player has no entry.
int64_t BoardRank(PgConnection& c, const std::string& board, int64_t player);

int64_t BoardTotal(PgConnection& c, const std::string& board);

struct BoardEntry {
    int64_t player = 0;
    std::string name;
    int64_t score = 0;
};

// `limit` entries from the 0-based `offset`, in rank order.
std::vector<BoardEntry> BoardPage(PgConnection& c, const std::string& board, int64_t offset,
                                  int limit);

}  // namespace server
