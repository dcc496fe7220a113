// libFuzzer target of the save-string reader. No text may crash the game or change the record
// unless it is a whole valid save; a text that loads is then driven through every place that
// reads the record, and what it saves again must read back.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <tuple>

#include "engine/backend/headless/headless_platform.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/economy/abilities.h"
#include "game/economy/ability_manager.h"
#include "game/economy/research_manager.h"
#include "game/economy/stats_helper.h"
#include "game/progress/save_string.h"
#include "game/progress/the_tower.h"
#include "game/scenes/scenes.h"

namespace {

struct Game {
    engine::HeadlessPlatform platform;
    engine::Engine engine{platform, 7};
    Game() {
        engine::Log::SetQuiet(true);
        SetSaveClock([]() -> uint64_t { return 638396640000000000; });
        RegisterGameScenes(engine);
        engine.LoadSceneNow(kStartupScene);
        engine.Step();  // the tower starts; "Menu" loads
    }
};

Game& TheGame() {
    static Game* game = new Game();  // lives until the process ends
    return *game;
}

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "save_string_fuzz: %s\ntext: %s\n", what, text.c_str());
    std::abort();
}

auto Snapshot(const TheTower& t) {
    return std::make_tuple(t.TowerStats, t.Currencies, t.Loots, t.ResearchTime, t.Abilities,
                           t.HighestWaveCompleted, t.StartingLevel, t.PlayTimeSinceSave,
                           t.LastSave);
}

// Rounding to 7 significant digits moves a float by at most half a unit in the 7th digit.
bool Near(float a, float b) {
    return std::fabs(double(a) - double(b)) <= 1e-6 * std::fabs(double(b)) + 1e-38;
}

// What a duration shown by a row would be: seconds left, as the float the formatter takes.
float Seconds(double s) {
    constexpr double kMax = std::numeric_limits<float>::max();
    return float(s > kMax ? kMax : (s < -kMax ? -kMax : s));
}

// Every reader of the record: stat values and prices, waves, loot prices, research, abilities.
size_t Drive(TheTower& t) {
    size_t sink = 0;  // keeps the texts from being optimised away
    const StatsHelper& stats = *StatsHelper::Instance;
    for (int s = 0; s < kStatCount; ++s) {
        const int level = t.TowerStats[s];
        sink += StatsHelper::ToReadable(stats.GetStatValue(Stat(s), -1)).size();
        sink += StatsHelper::ToReadable(stats.GetStatValue(Stat(s), level + 1)).size();
        sink += size_t(stats.GetStatMaxLevel(Stat(s)) > level);
        sink += StatsHelper::ToReadable(stats.GetPrice(level)).size();
    }
    for (int wave : {t.StartingLevel, t.HighestWaveCompleted, t.HighestWaveCompleted + 1})
        sink += StatsHelper::ToReadable(stats.GetWaveDifficultyValue(wave)).size();
    for (int l = 0; l < kLootCount; ++l) {
        sink += StatsHelper::ToReadable(stats.GetLootPricePerUnit(Loot(l))).size();
        sink += StatsHelper::ToReadable(t.Loots[l]).size();
    }
    for (int32_t balance : t.Currencies) sink += StatsHelper::ToReadable(balance).size();

    const double now = t.TotalPlaytime();
    ResearchManager& research = *ResearchManager::Instance;
    research.UpdateResearchBitArray();
    for (int r = 0; r < kResearchCount; ++r) {
        const ResearchInfo info = research.GetResearchInfo(Research(r));
        const double left = double(info.researchTime) - (now - double(t.ResearchTime[r]));
        sink += size_t(research.IsResearchUnlocked(Research(r)));
        sink += StatsHelper::GetTimeStringFromFloat(Seconds(left), true).size();
        sink += StatsHelper::GetTimeStringFromFloat(info.researchTime, false).size();
    }
    for (BaseAbility* a : AbilityManager::Instance->Abilities) {
        sink += size_t(a->AbilityReady()) + size_t(a->AbilityActive());
        sink += StatsHelper::GetTimeStringFromFloat(a->CoolDownLeft(), true).size();
        sink += StatsHelper::GetTimeStringFromFloat(a->DurationLeft(), true).size();
    }
    t.RescaleTower(false);
    sink += size_t(t.GetTowerHeight() > 0) + size_t(t.GetTowerWidth() > 0);
    return sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TheGame();
    TheTower& t = *TheTower::Instance;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const auto before = Snapshot(t);
    SaveRecord parsed;
    const bool valid = text.empty() || ParseSaveString(text, parsed);
    const bool loaded = t.LoadFromString(text);
    if (loaded != valid) Fail("the loader and the reader disagree", text);
    if (!loaded) {
        if (Snapshot(t) != before) Fail("a rejected text changed the record", text);
        return 0;
    }
    if (text.empty()) parsed = SaveRecord{};
    for (int i = 0; i < kStatCount; ++i)
        if (t.TowerStats[i] != parsed.towerStats[i]) Fail("a stat level was not loaded", text);
    if (t.Currencies[0] != parsed.currencies[0] || t.Loots[8] != parsed.loots[8] ||
        t.StartingLevel != parsed.startingLevel || t.Abilities[5] != parsed.abilities[5])
        Fail("the record is not the text's", text);

    static volatile size_t sink = 0;
    sink = sink + Drive(t);

    // What a loaded record saves must load again, with the same values.
    const std::string again = t.GetSaveString();
    SaveRecord back;
    if (!ParseSaveString(again, back))
        Fail("a loaded record saved a text that does not read", text);
    if (back.towerStats != parsed.towerStats || back.currencies != parsed.currencies ||
        back.loots != parsed.loots || back.startingLevel != parsed.startingLevel ||
        back.highestWaveCompleted != parsed.highestWaveCompleted)
        Fail("a loaded record saved other values", text);
    for (int r = 0; r < kResearchCount; ++r)
        if (!Near(back.researchTime[r], parsed.researchTime[r]))
            Fail("a research time moved", text);
    if (!Near(back.totalPlaytime, parsed.totalPlaytime)) Fail("the play time moved", text);
    return 0;
}
