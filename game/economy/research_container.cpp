// ResearchContainer: the hub's research row; pays for a research, starts it and shows its run.
#include "game/economy/research_container.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/economy/achievements.h"
#include "game/economy/stats_helper.h"
#include "game/feedback/hud_link.h"
#include "game/feedback/pop_up_manager.h"
#include "game/progress/the_tower.h"
#include "game/progress/vorn_time.h"

namespace {

// Takes a research from its price to its completion and draws each stage. The stage is not stored
// in the record: it is worked out from the start time there, the play time and the duration, with
// 0 meaning never started. Observe condenses the inputs of a drawing into a small value; Update
// compares it with the last one drawn and also redraws on a timer during a run. StartResearch
// checks every balance, pays, stamps the start time and then redraws, so the row takes its running
// look from the record itself.
enum class State : uint8_t { NotStarted, Running, Complete };

constexpr int kCostItems = 3;  // Bitcoin, loot, Ethereum: the cost group's children in order
constexpr engine::Color kRunningTime{0.5f, 0.5f, 0.5f, 1};
// A start at play time 0 would read as "never started"; the earliest start is just after it.
constexpr float kEarliestStart = 0.001f;

struct Progress {
    State state = State::NotStarted;
    double fraction = 0;  // 0..1 while running
};

// The registry's rule (complete strictly after the duration), so the row and the registry
// agree on the same step. A start in the future (an odd save) runs at 0 % until it is due.
Progress Evaluate(float start, double now, float duration) {
    if (start == 0) return {};
    const double elapsed = now - double(start);
    if (TimerPast(elapsed, double(duration))) return {State::Complete, 1};
    // Started at 100 with a duration of 300, a play time of 175 gives 75 / 300 = 0.25. A duration
    // of 0 or less skips the division.
    double f = duration > 0 ? elapsed / double(duration) : 0;
    if (!(f > 0)) f = 0;  // NaN too
    // At exactly the full duration the research still runs, at fraction 1; the cap keeps the bar
    // within its width.
    return {State::Running, std::min(f, 1.0)};
}

// Costs only ever take: a negative one counts as none.
int32_t Cost(int32_t c) {
    return std::max(c, 0);
}

int LootIndex(Loot loot) {
    // A kind outside the table is pulled to the nearest valid one, so the result can index the
    // loot names and a full loot record without another check.
    return std::clamp(Index(loot), 0, kLootCount - 1);
}

int32_t Balance(const TheTower& t, Currency c) {
    const size_t i = size_t(Index(c));
    return i < t.Currencies.size() ? t.Currencies[i] : 0;
}

int32_t Stock(const TheTower& t, Loot loot) {
    const size_t i = size_t(LootIndex(loot));
    return i < t.Loots.size() ? t.Loots[i] : 0;
}

float StartOf(Research r) {
    const TheTower* t = TheTower::Instance;
    const size_t i = size_t(Index(r));
    return t && i < t->ResearchTime.size() ? t->ResearchTime[i] : 0.0f;
}

// The play time as the record stores it: a float, never 0 (that means never started).
float StartStamp(double now) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (!(now > double(kEarliestStart))) return kEarliestStart;  // NaN too
    // Capped first because a double beyond the float range has no defined conversion to float.
    return float(std::min(now, kLargest));
}

engine::Text* CostLabel(engine::GameObject* item) {
    return item ? item->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void SetCost(engine::GameObject* item, int32_t cost, bool covered, const engine::Color& ok,
             const engine::Color& shortOf) {
    if (!item) return;
    item->SetActive(cost != 0);
    if (engine::Text* label = CostLabel(item)) {
        // Room for the longest text, x2147483647, with its terminator; the costs passed in are
        // never negative.
        char buf[16];
        std::snprintf(buf, sizeof buf, "x%d", int(cost));
        if (label->text != buf) label->text.assign(buf);
        label->color = covered ? ok : shortOf;
    }
}

void SetText(engine::Text* label, std::string_view text) {
    if (label && label->text != text) label->text.assign(text);
}

}  // namespace

void ResearchContainer::Start() {
    // Without a manager the row gets an entry with no costs and no duration.
    info = ResearchManager::Instance ? ResearchManager::Instance->GetResearchInfo(research)
                                     : ResearchInfo{research};
    startButton_ = gameObject().GetComponentInChildren<engine::Button>();
    if (startButton_) startButton_->AddListener([this] { StartResearch(); });
    gameObject().GetComponentsInChildren(texts);
    UpdateContainer();
}

void ResearchContainer::OnEnable() {
    if (started()) UpdateContainer();
}

void ResearchContainer::Update() {
    // A run changes its time left without changing what Observe returns, so it needs the timer as
    // well.
    if (Observe() != shown_ ||
        (isResearchActive && TimerPast(VornTime::Time() - lastRefresh, double(RESFRESH_RATE))))
        UpdateContainer();
}

ResearchContainer::Shown ResearchContainer::Observe() const {
    Shown s;
    const TheTower* t = TheTower::Instance;
    const float start = StartOf(research);
    std::memcpy(&s.startBits, &start, sizeof start);  // the bits, as std::bit_cast gives them
    if (!t) return s;
    s.state = uint8_t(Evaluate(start, t->TotalPlaytime(), info.researchTime).state);
    const int32_t costs[kCostItems] = {Cost(info.bitcoinCost), Cost(info.lootCost),
                                       Cost(info.ethereumCost)};
    const int32_t held[kCostItems] = {Balance(*t, Currency::Bitcoin), Stock(*t, info.loot),
                                      Balance(*t, Currency::Ethereum)};
    for (int i = 0; i < kCostItems; ++i)
        if (held[i] >= costs[i]) s.affordable |= uint8_t(1u << i);
    return s;
}

void ResearchContainer::UpdateContainer() {
    if (!started()) return;
    // Stored before the label check so that a row with too few labels does not try again on each
    // update.
    shown_ = Observe();
    lastRefresh = VornTime::Time();
    if (texts.size() < 7) return;
    const TheTower* tower = TheTower::Instance;
    const float start = StartOf(research);
    const float duration = info.researchTime;
    const Progress p = Evaluate(start, tower ? tower->TotalPlaytime() : 0.0, duration);

    engine::GameObject* costs = buttonContainer ? buttonContainer->GetChild(0) : nullptr;
    engine::GameObject* startedPanel = buttonContainer ? buttonContainer->GetChild(1) : nullptr;
    if (costs) costs->SetActive(p.state == State::NotStarted);
    if (startedPanel) startedPanel->SetActive(p.state != State::NotStarted);
    if (startButton_) startButton_->interactable = p.state == State::NotStarted;
    if (progressBar) progressBar->gameObject().transform.localScale = {float(p.fraction), 1, 1};

    engine::Text& time = *texts[1];
    engine::Text& completion = *texts[4];
    engine::Text& percentage = *texts[5];
    engine::Text& state = *texts[6];
    time.color = p.state == State::Running ? kRunningTime : timeColor;

    switch (p.state) {
        case State::NotStarted: {
            if (costs) {
                const int32_t values[kCostItems] = {Cost(info.bitcoinCost), Cost(info.lootCost),
                                                    Cost(info.ethereumCost)};
                // The bits in shown_ were refreshed above, so the colours match the balances of
                // this drawing.
                for (int i = 0; i < kCostItems && i < costs->childCount(); ++i)
                    SetCost(costs->GetChild(i), values[i], (shown_.affordable >> i) & 1u,
                            affordableColor, shortColor);
            }
            SetText(&state, "Start");
            SetText(&completion, "Duration");
            time.text = StatsHelper::GetTimeStringFromFloat(duration, false);
            SetText(&percentage, "0%");
            isResearchActive = false;  // a reset record: no run is on show any more
            break;
        }
        case State::Running: {
            SetText(&state, "In Progress..");
            SetText(&completion, "Time left");
            // A duration of 300 at 0.25 leaves 225 seconds, shown as 0h03m45s. A start in the
            // future has fraction 0 and shows the whole duration.
            const double left = double(duration) * (1 - p.fraction);
            time.text = StatsHelper::GetTimeStringFromFloat(float(left), true);
            char buf[16];
            // Rounded to the nearest whole percent, so 100% can show shortly before completion.
            std::snprintf(buf, sizeof buf, "%ld%%", std::lround(p.fraction * 100));
            SetText(&percentage, buf);
            // Remembered so that the Complete case can tell a run that ended on this row from one
            // already finished when first drawn.
            isResearchActive = true;
            break;
        }
        case State::Complete: {
            // The button's caption would otherwise keep "In Progress.." for good.
            SetText(&state, "Done");
            SetText(&completion, "Completed");
            time.text = StatsHelper::GetTimeStringFromFloat(duration, false);
            SetText(&percentage, "100%\nResearched");
            if (isResearchActive) {
                // This row saw one research run to its end.
                ReportAchievements(world(), AchievementGoal::Research, 1);
                // The registry is refreshed at once, so code that asks it does not have to wait
                // for the manager's own update.
                if (ResearchManager::Instance) ResearchManager::Instance->UpdateResearchBitArray();
                // Cleared so that later redraws do not report the same run again.
                isResearchActive = false;
            }
            break;
        }
    }
}

void ResearchContainer::StartResearch() {
    TheTower* tower = TheTower::Instance;
    const size_t r = size_t(Index(research));
    // The record's sizes are checked before any reference into it is taken, so a short record
    // leaves everything unpaid.
    if (!tower || r >= tower->ResearchTime.size() || tower->Currencies.size() < 2 ||
        tower->Loots.size() < size_t(kLootCount))
        return;
    // Only a button that can still be pressed reaches here; a direct call on a started
    // research must not charge again or restart (and so undo) its run.
    if (tower->ResearchTime[r] != 0) return;

    const int32_t bitcoinCost = Cost(info.bitcoinCost);
    const int32_t ethereumCost = Cost(info.ethereumCost);
    const int32_t lootCost = Cost(info.lootCost);
    const int loot = LootIndex(info.loot);
    int32_t& bitcoin = tower->Currencies[size_t(Index(Currency::Bitcoin))];
    int32_t& ethereum = tower->Currencies[size_t(Index(Currency::Ethereum))];
    int32_t& stock = tower->Loots[size_t(loot)];

    // Every balance is checked before the first deduction, so a refusal leaves all three as they
    // were.
    if (bitcoin < bitcoinCost || ethereum < ethereumCost) {
        if (PopUpManager::Instance)
            PopUpManager::Instance->ShowPopup(
                "Not enough Ethereum or Bitcoin!",
                "Earn more Bitcoin or Ethereum to buy this upgrade...");
        return;
    }
    if (stock < lootCost) {
        if (PopUpManager::Instance) {
            std::string message("Not enough ");
            message += kLootNames[size_t(loot)];
            message += " to afford this upgrade";
            PopUpManager::Instance->ShowPopup("Not enough Assets!", message);
        }
        return;
    }
    // Each balance covers its cost, so none of these can pass below zero.
    bitcoin -= bitcoinCost;
    ethereum -= ethereumCost;
    stock -= lootCost;
    tower->SellAudio();

    // Stamped only after payment and before the redraw, which reads it to switch to the running
    // look and lock the button.
    tower->ResearchTime[r] = StartStamp(tower->TotalPlaytime());
    UpdateContainer();
    hud::UpdateCurrenciesText();
    hud::UpdateLootContainer(loot);
}

void ResearchContainer::ListBindings(engine::BindingList& out) const {
    out.Add("progressBar", progressBar);
    out.Add("buttonContainer", buttonContainer);
    const auto need = engine::BindingList::Found(started());
    out.Add("startButton", startButton_, need);
    out.Add("texts", texts, 7, need);
}
