// ResearchManager: the research registry. Costs and durations come from the scene; the
// completed set is derived from the record's start times on every update.
#pragma once

#include <cstdint>

#include <bitset>
#include <vector>

#include "engine/core/component.h"
#include "game/progress/game_types.h"

struct ResearchInfo {
    Research research = Research::Pwned;  // informative; lookups go by position
    int32_t bitcoinCost = 0;
    int32_t ethereumCost = 0;
    int32_t lootCost = 0;
    Loot loot = Loot::Emails;
    float researchTime = 0;  // seconds of total play time
};

class ResearchManager : public engine::Component {
  public:
    static ResearchManager* Instance;

    std::vector<ResearchInfo> researchInfo;  // one entry per Research, in order

    void UpdateResearchBitArray();
    // A copy of the entry; an index outside the table gives an empty entry.
    ResearchInfo GetResearchInfo(Research r) const;
    bool IsResearchUnlocked(Research r) const;
    // The completed researches of the running manager, one bit each (0 without one): rows
    // compare it to notice a completion that changes what they show.
    static uint32_t CompletedBits();

    void Awake() override;
    void Update() override { UpdateResearchBitArray(); }
    void OnDestroy() override;

  private:
    std::bitset<32> unlockedResearch;
};
