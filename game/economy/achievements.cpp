// The achievements' rules: what the record measures for each goal, and the one place that
// reports an earned achievement to the games service.
#include "game/economy/achievements.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/economy/research_manager.h"
#include "game/progress/the_tower.h"
#include "game/services/games_service.h"

int RecordMeasure(AchievementGoal goal) {
    const TheTower* tower = TheTower::Instance;
    if (!tower) return 0;
    const std::vector<int32_t>& stats = tower->TowerStats;
    switch (goal) {
        case AchievementGoal::StatLevel:
            return stats.empty() ? 0 : *std::max_element(stats.begin(), stats.end());
        case AchievementGoal::AllStatsLevel:
            // Every stat, so a record short of one has not raised them all.
            return stats.size() < size_t(kStatCount)
                       ? 0
                       : *std::min_element(stats.begin(), stats.end());
        case AchievementGoal::Research: {
            const ResearchManager* research = ResearchManager::Instance;
            int done = 0;
            for (int r = 0; research && r < kResearchCount; ++r)
                if (research->IsResearchUnlocked(Research(r))) ++done;
            return done;
        }
        case AchievementGoal::Loot:
            return tower->Loots.empty()
                       ? 0
                       : *std::max_element(tower->Loots.begin(), tower->Loots.end());
    }
    return 0;
}

void ReportAchievements(const engine::World& world, AchievementGoal goal, int measure) {
    GamesService* service = GamesService::Instance();
    if (!service) return;
    const Settings& settings = Settings::Of(world);
    for (const Achievement& a : kAchievements)
        if (a.goal == goal && ProgressToward(a, measure) == a.target)
            service->ReportAchievementProgress(IdOf(settings, a), 100.0);
}
