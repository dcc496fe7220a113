// GameManager: mission start-up, the wave loop, game over, leaving early, time controls.
#include "game/mission/game_manager.h"
#include "game/progress/saturate.h"

#include <algorithm>
#include <limits>

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui.h"
#include "game/economy/stats_helper.h"
#include "game/feedback/hud_link.h"
#include "game/mission/loot_manager.h"
#include "game/mission/spawn_manager.h"
#include "game/mission/spawn_touch.h"
#include "game/progress/the_tower.h"
#include "game/progress/vorn_time.h"
#include "game/services/games_service.h"
#include "game/services/settings.h"

// Runs a mission as a loop of waves on the game clock: BuildWave fills a timed spawn list, Update
// releases it entry by entry, and after the wave closes and the pause runs out, Update builds the
// next. Start comes first, because it takes the starting wave and difficulty from TheTower before
// the first list is built. Clearing isAlive_ stops the loop for good. OnTowerDeath and ToHub both
// check and clear it, so whichever comes first settles the Bitcoin and the other pays nothing.
GameManager* GameManager::Instance = nullptr;

namespace {
constexpr float kStrongerChance = 0.05f;  // about one enemy in twenty is one multiplier up

// At the top of the int range the value stays put, since signed overflow would be undefined
// behaviour.
int SaturatingIncrement(int v) {
    return v == std::numeric_limits<int>::max() ? v : v + 1;
}

void ShowIfSet(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

// The wave counts widen to 64 bits before the subtraction. With difficulty value 2, a start at
// wave 20 and wave 25 now, this gives 2 x 5 x 100 = 1000.
int64_t GameManager::WaveReward() const {
    return int64_t(int32_t(currentDifficulty)) * (int64_t(currentWave) - int64_t(StartingWave)) *
           int64_t(LootManager::GOLD_ON_LOSS_PER_WAVE);
}

void GameManager::UnlockLoot(int lootIndex) {
    // Kinds exist only up to BankAccounts: later twentieth waves unlock nothing more.
    if (lootIndex < 0 || lootIndex >= kLootCount) return;
    if (LootManager* loot = LootManager::Instance) loot->UnlockLoot(lootIndex);
}

void GameManager::Start() {
    Instance = this;
    TheTower* tower = TheTower::Instance;
    StartingWave = tower ? std::max(0, tower->StartingLevel) : 0;
    // A mission that starts late gets the kinds that Update would have unlocked on the way.
    // Starting at wave 45 gives 45 / 20 + 2 = 4, so kinds 3 and 4 open, within the limit of
    // kLootCount.
    if (StartingWave >= 20) {
        const int last = std::min(StartingWave / 20 + 2, kLootCount - 1);
        for (int k = 3; k <= last; ++k) UnlockLoot(k);
    }
    VornTime::SetTimeScale(1);
    ShowIfSet(recapMenu, false);
    ShowIfSet(optionMenu, false);
    // No mine placement until a mine is used.
    if (spawnTouch) spawnTouch->SetEnabled(false);
    currentWave = StartingWave;
    hud::UpdateCurrentWaveText();
    // Must be set before BuildWave below, which copies it into every spawn record.
    currentDifficulty = tower ? tower->ChosenDifficulty : Difficulty::Easy;
    if (tower && StatsHelper::Instance)
        tower->Hitpoint = StatsHelper::Instance->GetStatValue(Stat::Firewall, -1);
    hud::UpdateHealthBar();
    record = MissionRecord{};
    record.startTime = VornTime::Time();
    // clear() keeps this capacity, so the list first has to grow at wave 138, which holds 65
    // spawns.
    spawning_.reserve(64);
    BuildWave(currentWave);
    if (tower) {
        tower->RescaleTower(false);
        hud::ShowShockWaveButton(tower->ShockWaveUnlocked);
    }
}

void GameManager::OnDestroy() {
    // The check keeps a director that goes late from clearing the pointer of one that has since
    // started.
    if (Instance == this) Instance = nullptr;
}

void GameManager::BuildWave(int wave) {
    spawning_.clear();
    lastWaveTime = VornTime::Time();
    anim = nullptr;
    anim = hud::WaveTextAnimator();
    if (anim && anim->HasState("Zoom")) anim->Play("Zoom");

    const int w = std::max(0, wave);
    const float count = float(w) / ADDITIONAL_ENEMY_LEVELDATA;
    // Wave 12 gives 12 / 2.5 = 4.8, cut to 4, plus 10 makes 14 spawns. The cap is tested on the
    // float, before the conversion to int.
    const int n = count >= float(MAX_SPAWNS_PER_WAVE - 10) ? MAX_SPAWNS_PER_WAVE : int(count) + 10;
    // The gap shrinks from 1.5 s to 1.1 s over five waves and then starts again: wave 12 has 12 %
    // 5 = 2, so 1.3 s. The first spawn comes one gap after the wave begins, not at once.
    const float step = DELAY_IN_BETWEEN_SPAWN - 0.1f * float(w % 5);
    float t = 0;
    for (int k = 0; k < n; ++k) {
        t += step;
        int diff = int(currentDifficulty);
        if (world().random().Value() <= kStrongerChance) diff = SaturatingIncrement(diff);
        spawning_.push_back({EnemyType::Worm, t, Difficulty(diff)});
    }
    waveActive_ = true;
    hud::UpdateEnemiesRemainingToSpawn(int(spawning_.size()));
}

void GameManager::Update() {
    if (!isAlive_) return;
    // On a desktop, Escape is the option button.
    if (engine::Engine* engine = engine::Engine::Of(world()))
        if (engine->input().KeyPressed(engine::Key::Escape)) OnOption();
    const double now = VornTime::Time();
    if (waveActive_) {
        if (!spawning_.empty()) {
            // A copy, because the erase below would leave a reference to the front dangling. Times
            // rise through the list, so the front is the next one due. One record at most goes out
            // per update: after a long frame the overdue ones follow in later updates.
            const SpawnInformation f = spawning_.front();
            if (TimerPast(now - lastWaveTime, double(f.time))) {
                spawning_.erase(spawning_.begin());
                if (SpawnManager::Instance) SpawnManager::Instance->SpawnEnemy(f.type, f.diff);
                hud::UpdateEnemiesRemainingToSpawn(int(spawning_.size()));
            }
        } else if (!SpawnManager::Instance || SpawnManager::Instance->IsAnyEnemyActive()) {
            waveActive_ = false;
            lastWaveComplete = now;
        }
    } else if (TimerPast(now - lastWaveComplete, TIME_INBETWEEN_WAVE)) {
        const int w = SaturatingIncrement(currentWave);
        currentWave = w;
        // Every tenth wave becomes the start of a later mission, where Start reads it.
        // StartingWave stays as it was, so this mission's reward still counts from its own first
        // wave.
        if (w % 10 == 0 && TheTower::Instance) TheTower::Instance->StartingLevel = w;
        // Wave 20 opens kind 3 and wave 40 kind 4. Start uses the same formula, so change both
        // together.
        if (w % 20 == 0) UnlockLoot(w / 20 + 2);
        BuildWave(w);
        hud::UpdateCurrentWaveText();
    }
    // One mine per use of the mine control: placement ends once it is spent.
    if (spawnTouch && TheTower::Instance && !TheTower::Instance->mineUnlocked &&
        spawnTouch->enabled())
        spawnTouch->SetEnabled(false);
}

void GameManager::OnTowerDeath() {
    TheTower* tower = TheTower::Instance;
    if (tower) tower->TowerDeathAudio();
    if (timePanel)
        for (engine::GameObject* child : timePanel->children())
            if (auto* button = child->GetComponentInChildren<engine::Button>(true))
                button->interactable = false;
    VornTime::SetTimeScale(0);
    ShowIfSet(optionMenu, false);
    if (!isAlive_) return;

    // RewardOnDefeat returns nothing, so the payment is measured as the balance after minus the
    // balance before. That records what was really added when the balance saturates.
    const int32_t before =
        tower && !tower->Currencies.empty() ? tower->Currencies[Index(Currency::Bitcoin)] : 0;
    if (LootManager* loot = LootManager::Instance) loot->RewardOnDefeat(currentDifficulty);
    const int32_t after =
        tower && !tower->Currencies.empty() ? tower->Currencies[Index(Currency::Bitcoin)] : 0;
    record.defeatReward = int32_t(std::max<int64_t>(0, int64_t(after) - before));
    ShowIfSet(recapMenu, true);
    isAlive_ = false;
    record.endTime = VornTime::Time();

    // The wave in which the tower falls does not count as completed. Falling in wave 12 with a
    // best of 10 passes, as 12 > 11, and stores 11; with a best of 11 it does not. The 64-bit sum
    // keeps the + 1 from overflowing.
    if (tower && int64_t(currentWave) > int64_t(tower->HighestWaveCompleted) + 1) {
        tower->HighestWaveCompleted = currentWave - 1;
        record.newBest = true;
        if (GamesService* service = GamesService::Instance()) {
            service->ReportLeaderboardScore(Settings::Of(world()).leaderboardHighestWave,
                                            int64_t(tower->HighestWaveCompleted));
        }
    }
}

void GameManager::OnOption() {
    if (!isAlive_ || !optionMenu) return;
    const bool show = !optionMenu->activeSelf();
    optionMenu->SetActive(show);
    // The reward text is written only on opening, so it shows the sum as of that moment.
    if (!show) return;
    if (auto* label = optionMenu->GetComponentInChildren<engine::Text>())
        label->text = "Leaving now will reward you " + std::to_string(WaveReward()) + " Bitcoin";
}

void GameManager::ToHub() {
    // Leaving ends the mission at once: a tower death later in this step pays nothing.
    if (isAlive_) {
        if (TheTower* tower = TheTower::Instance; tower && !tower->Currencies.empty())
            tower->Currencies[Index(Currency::Bitcoin)] =
                SaturatingAdd(tower->Currencies[Index(Currency::Bitcoin)], WaveReward());
        isAlive_ = false;
    }
    // The scale may be 0 after a defeat or whatever ModifyTime set, and it must not carry over
    // into the hub.
    VornTime::SetTimeScale(1);
    if (engine::Engine* engine = engine::Engine::Of(world())) engine->LoadScene("Hub");
}

void GameManager::ModifyTime(float amount) {
    VornTime::SetTimeScale(amount);
}

void GameManager::DeployShockWave() {
    ++record.shockWaves;
    if (TheTower* tower = TheTower::Instance) tower->ShockWaveAudio();
    if (ShockWave.empty()) return;
    if (engine::GameObject* wave =
            world().Instantiate(ShockWave, engine::Vec3(0), engine::kIdentity))
        world().Destroy(wave, SHOCK_WAVE_SECONDS);
}

// Goes straight to the next wave without the pause; BuildWave clears any spawns still waiting.
void GameManager::DoneSpawningWave() {
    engine::Log::Info("We are done spawning...");
    currentWave = SaturatingIncrement(currentWave);
    BuildWave(currentWave);
}

void GameManager::ListBindings(engine::BindingList& out) const {
    out.Add("recapMenu", recapMenu);
    out.Add("optionMenu", optionMenu);
    out.Add("timePanel", timePanel);
    out.Add("spawnTouch", spawnTouch);
    // The HUD's wave animator, asked for at start.
    out.Add("anim", anim, engine::BindingList::Found(started()));
}
