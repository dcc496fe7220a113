// The active games service, the screens' listener and the printable status names.
#include "game/services/games_service.h"

#include <algorithm>

namespace {
// Keeps the process-wide slots for the active service and the screen listener, names statuses and
// cuts pages from a whole leaderboard. Both slots are plain pointers that own nothing and take no
// lock. A service being destroyed empties its slot just when it is still the active one, so a
// replacement set earlier stays.
GamesService* activeService = nullptr;
ServiceScreenListener* screenListener = nullptr;
}  // namespace

std::string_view ToString(SavedGameStatus status) {
    switch (status) {
        case SavedGameStatus::Success:
            return "Success";
        case SavedGameStatus::TimeoutError:
            return "TimeoutError";
        case SavedGameStatus::InternalError:
            return "InternalError";
        case SavedGameStatus::AuthenticationError:
            return "AuthenticationError";
        case SavedGameStatus::BadInputError:
            return "BadInputError";
    }
    return "UnknownError";
}

LeaderboardPage MakeLeaderboardPage(const std::vector<LeaderboardEntry>& entries,
                                    LeaderboardPageKind kind, int offset, int count) {
    LeaderboardPage page;
    page.total = int(entries.size());
    for (const LeaderboardEntry& e : entries)
        if (e.localPlayer) page.playerRank = e.rank;
    count = std::max(count, 1);
    // Rank 20 with a count of 10 gives 20 - 1 - 5 = 14, so the page holds ranks 15 to 24. Without
    // a score the rank is 0 and the result negative, which the clamp turns into the top page.
    if (kind == LeaderboardPageKind::AroundPlayer) offset = page.playerRank - 1 - count / 2;
    page.offset = std::clamp(offset, 0, page.total);
    const int end = std::min(page.total, page.offset + count);
    page.entries.assign(entries.begin() + page.offset, entries.begin() + end);
    return page;
}

GamesService::~GamesService() {
    if (activeService == this) activeService = nullptr;
}

GamesService* GamesService::Instance() {
    return activeService;
}

void GamesService::SetInstance(GamesService* service) {
    activeService = service;
}

ServiceScreenListener* GamesService::ScreenListener() {
    return screenListener;
}

void GamesService::SetScreenListener(ServiceScreenListener* listener) {
    screenListener = listener;
}
