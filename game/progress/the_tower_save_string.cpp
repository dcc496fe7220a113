// The tower's operations on the save string: its record to text and back.
#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "game/economy/ability_manager.h"
#include "game/economy/research_manager.h"
#include "game/progress/save_string.h"
#include "game/progress/the_tower.h"
#include "game/progress/vorn_time.h"
#include "game/ui/menu_manager.h"

namespace {

// Turns the tower's fields into save text and back. Saving copies the fields into a record,
// stamps, clamps and formats it. Loading parses into a separate record and touches the progress
// fields only once the text is accepted, then refreshes what depends on them. Both directions use
// the play-time anchor, PlayTimeSinceSave with LastSave, and producing save text moves it.
constexpr float kFloatMax = std::numeric_limits<float>::max();

template <class T, size_t N>
void CopyIn(const std::vector<T>& from, std::array<T, N>& to) {
    for (size_t i = 0; i < N && i < from.size(); ++i) to[i] = from[i];
}
template <class T, size_t N>
void CopyOut(const std::array<T, N>& from, std::vector<T>& to) {
    // The vector is never resized: a list of 3 takes the first 3 saved values, an empty one takes
    // none.
    for (size_t i = 0; i < N && i < to.size(); ++i) to[i] = from[i];
}

SaveRecord RecordOf(const TheTower& tower) {
    SaveRecord r;
    const double total = tower.TotalPlaytime();
    // NaN fails the comparison and becomes 0, like a negative total. The cap is applied in double,
    // before the cast, because converting a double beyond float's range is undefined.
    r.totalPlaytime = total >= 0 ? float(std::min(total, double(kFloatMax))) : 0.0f;
    r.highestWaveCompleted = tower.HighestWaveCompleted;
    r.startingLevel = tower.StartingLevel;
    CopyIn(tower.TowerStats, r.towerStats);
    CopyIn(tower.Currencies, r.currencies);
    CopyIn(tower.Loots, r.loots);
    CopyIn(tower.ResearchTime, r.researchTime);
    CopyIn(tower.Abilities, r.abilities);
    return r;
}

}  // namespace

std::string TheTower::GetSaveString() {
    const double total = TotalPlaytime();
    SaveRecord record = RecordOf(*this);
    record.stamp = SaveStampNow();
    if (const int clamped = ClampToSaveRanges(record))
        engine::Log::Warning("Saving: " + std::to_string(clamped) +
                             " values outside the save's ranges were written clamped");
    // Re-anchor in double: the total play time stays exactly what it was.
    PlayTimeSinceSave = total;
    LastSave = VornTime::Time();
    return FormatSaveString(record);
}

std::string TheTower::GetEmptySaveString() {
    // Goes through GetSaveString, so asking for an empty save also moves the play-time anchor to
    // now.
    return EmptySaveStringOfShape(GetSaveString(), SaveStampNow());
}

bool TheTower::LoadFromString(std::string savedData) {
    while (savedData.empty()) savedData = GetEmptySaveString();
    SaveRecord r;
    std::string why;
    if (!ParseSaveString(savedData, r, &why)) {
        engine::Log::Warning("Save rejected, the progress stays as it was: " + why);
        return false;
    }
    // LastSave stays: the play time is the stored one plus the clock since the last anchoring.
    PlayTimeSinceSave = r.totalPlaytime;
    HighestWaveCompleted = r.highestWaveCompleted;
    StartingLevel = r.startingLevel;
    CopyOut(r.towerStats, TowerStats);
    CopyOut(r.currencies, Currencies);
    CopyOut(r.loots, Loots);
    CopyOut(r.researchTime, ResearchTime);
    CopyOut(r.abilities, Abilities);
    // Lifts the hold RunSaveQueue keeps on saves, so it is set only after the fields hold loaded
    // values.
    saveLoaded_ = true;

    RescaleTower(false);
    // The title screen's orbit follows the tower's size.
    if (MenuManager::Instance) MenuManager::Instance->CalculateCamOffset();
    if (ResearchManager::Instance) ResearchManager::Instance->UpdateResearchBitArray();
    if (AbilityManager::Instance) AbilityManager::Instance->Init();
    return true;
}
