// AbilityContainer: draws an ability's price, state and times, and casts it from its button.
#include "game/economy/ability_container.h"

#include <cstdio>

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/economy/abilities.h"
#include "game/economy/ability_manager.h"
#include "game/economy/formatting.h"
#include "game/progress/the_tower.h"
#include "game/progress/vorn_time.h"

namespace {

constexpr size_t kPriceSlot = 2;
constexpr size_t kWordSlot = 3;
constexpr size_t kTimeSlot = 4;
const engine::Color kReadyTimeColour{0.5f, 0.5f, 0.5f, 1};
const engine::Color kRunningTimeColour = engine::Color::FromBytes(255, 235, 4);

double Now() {
    return TheTower::Instance ? TheTower::Instance->TotalPlaytime() : 0.0;
}

void Show(engine::GameObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

// The ability's own charge rule: its currency's balance covers the cost (exactly is enough).
bool CanPay(const BaseAbility& a) {
    const TheTower* tower = TheTower::Instance;
    const int c = Index(a.currency);
    if (!tower || c < 0 || c >= int(tower->Currencies.size())) return false;
    return tower->Currencies[size_t(c)] >= a.cost;
}

}  // namespace

void AbilityContainer::Setup() {
    if (setUp_) return;
    setUp_ = true;
    if (AbilityManager* manager = AbilityManager::Instance)
        for (BaseAbility* a : manager->Abilities)
            if (a && a->ability == ability) {
                baseAbility = a;
                break;
            }
    gameObject().GetComponentsInChildren(texts);
    button = gameObject().GetComponentInChildren<engine::Button>();
    if (button) {
        currencyImage = button->gameObject().GetComponent<engine::Image>();
        button->AddListener([this] { OnCast(); });
    }
}

void AbilityContainer::Start() {
    Setup();
    UpdateContainer();
}

void AbilityContainer::OnEnable() {
    // A row shown (its menu opened, or the shock-wave row once unlocked) is drawn before the
    // frame that shows it: never stale, never the placeholders it was built with.
    Setup();
    UpdateContainer();
}

void AbilityContainer::Update() {
    if (!baseAbility) return;
    const double now = Now();
    // A loaded save may move the play time backwards: the row then redraws at once.
    if (TimerPast(now - lastRefresh, REFRESH_RATE) || now < lastRefresh ||
        baseAbility->lastCast != shownCast_ || baseAbility->AbilityReady() != shownReady_ ||
        baseAbility->AbilityActive() != shownActive_)
        UpdateContainer();
}

void AbilityContainer::UpdateContainer() {
    lastRefresh = Now();
    if (!baseAbility || !button || texts.size() <= kTimeSlot) return;
    const BaseAbility& a = *baseAbility;
    const bool ready = a.AbilityReady();
    shownCast_ = a.lastCast;
    shownReady_ = ready;
    shownActive_ = a.AbilityActive();
    button->interactable = ready;

    engine::GameObject& b = button->gameObject();
    engine::GameObject* price = b.childCount() > 0 ? b.GetChild(0) : nullptr;
    engine::GameObject* word = b.childCount() > 1 ? b.GetChild(1) : nullptr;
    engine::Text& time = *texts[kTimeSlot];
    if (ready) {
        Show(price, a.cost != 0);
        Show(word, a.cost == 0);
        if (a.cost != 0) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "x%d", int(a.cost));
            texts[kPriceSlot]->text.assign(buf);
        } else {
            texts[kWordSlot]->text.assign("Use");
        }
        time.text = GetTimeStringFromFloat(a.coolDown, false);
        time.color = kReadyTimeColour;
        return;
    }
    Show(price, false);
    Show(word, true);
    if (shownActive_) {
        texts[kWordSlot]->text.assign("Active!");
        time.text = GetTimeStringFromFloat(a.DurationLeft(), true);
    } else {
        texts[kWordSlot]->text.assign("Cool Down");
        time.text = GetTimeStringFromFloat(a.CoolDownLeft(), true);
    }
    time.color = kRunningTimeColour;
}

void AbilityContainer::OnCast() {
    if (!baseAbility) return;
    // The button takes presses only while the ability is ready; a call at any other time
    // would restart the cool-down and charge again, so it only redraws.
    const bool cast = baseAbility->AbilityReady();
    const bool paid = cast && CanPay(*baseAbility);
    if (cast) baseAbility->Cast();
    UpdateContainer();
    if (!paid) return;
    for (auto& listener : castListeners_) listener();
}

void AbilityContainer::AddCastListener(std::function<void()> listener) {
    castListeners_.push_back(std::move(listener));
}

void AbilityContainer::ListBindings(engine::BindingList& out) const {
    // All found by the row itself, once it is set up (a hidden row may never be).
    const auto need = engine::BindingList::Found(setUp_);
    out.Add("baseAbility", baseAbility, need);
    out.Add("button", button, need);
    out.Add("currencyImage", currencyImage, need);
    out.Add("texts", texts, kTimeSlot + 1, need);
}
