// Research registry: complete strictly after the duration has elapsed on the play time.
#include "game/economy/research_manager.h"

#include "game/progress/the_tower.h"
#include "game/progress/vorn_time.h"

// Derives which researches are complete by comparing the play time elapsed since each recorded
// start with its duration. The set is rebuilt from scratch on every update, so a loaded or reset
// record corrects it without further steps. Lookups read that set, and CompletedBits does so
// through the registered instance.
ResearchManager* ResearchManager::Instance = nullptr;

void ResearchManager::Awake() {
    Instance = this;
}

void ResearchManager::OnDestroy() {
    // A manager that has already been replaced must not unregister its successor.
    if (Instance == this) Instance = nullptr;
}

void ResearchManager::UpdateResearchBitArray() {
    unlockedResearch.reset();
    const TheTower* tower = TheTower::Instance;
    if (!tower) return;
    const double now = tower->TotalPlaytime();
    // Stops at the shorter table; researches beyond it stay incomplete after the reset.
    const size_t n = std::min(tower->ResearchTime.size(), researchInfo.size());
    for (size_t r = 0; r < n && r < unlockedResearch.size(); ++r) {
        const float started = tower->ResearchTime[r];
        unlockedResearch[r] =
            started != 0 && TimerPast(now - double(started), double(researchInfo[r].researchTime));
    }
}

ResearchInfo ResearchManager::GetResearchInfo(Research r) const {
    const int i = Index(r);
    if (i < 0 || i >= int(researchInfo.size())) return ResearchInfo{r};
    return researchInfo[i];
}

bool ResearchManager::IsResearchUnlocked(Research r) const {
    const int i = Index(r);
    return i >= 0 && i < int(unlockedResearch.size()) && unlockedResearch[i];
}

uint32_t ResearchManager::CompletedBits() {
    uint32_t bits = 0;
    if (const ResearchManager* research = Instance)
        for (int r = 0; r < kResearchCount; ++r)
            if (research->IsResearchUnlocked(Research(r))) bits |= 1u << r;
    return bits;
}
