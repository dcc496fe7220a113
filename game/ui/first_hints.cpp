// FirstHints: the store's record of the hints seen, when each is due, showing and dismissing.
#include "game/ui/first_hints.h"

#include <algorithm>

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/economy/ability_manager.h"
#include "game/economy/research_manager.h"
#include "game/economy/stats_helper.h"
#include "game/feedback/pop_up_manager.h"
#include "game/progress/the_tower.h"

namespace {

// The first word of a stored record, telling whether its player is a newcomer who gets hints.
constexpr std::string_view kOn = "on";
constexpr std::string_view kOff = "off";

// An index past the end reads as 0, so a list shorter than expected means "none owned" instead of
// an invalid read.
int32_t At(const std::vector<int32_t>& values, size_t i) {
    return i < values.size() ? values[i] : 0;
}
int32_t Balance(const TheTower& t, Currency c) {
    return At(t.Currencies, size_t(Index(c)));
}

bool AnyAbove(const std::vector<int32_t>& values) {
    return std::any_of(values.begin(), values.end(), [](int32_t v) { return v > 0; });
}

// The cheapest next level of any stat in the mission's upgrade panel, within the balance.
bool UpgradeAffordable(const TheTower& t) {
    const StatsHelper* stats = StatsHelper::Instance;
    if (!stats) return false;
    const int32_t bitcoin = Balance(t, Currency::Bitcoin);
    // One stat is enough. With levels 3 and 7, a balance that covers GetPrice(3) already answers
    // true, whatever level 7 costs. Stats at the maximum level are passed over, as they have no
    // next level to buy.
    for (int32_t level : t.TowerStats)
        if (level < StatsHelper::MAX_SKILL_LEVEL && bitcoin >= stats->GetPrice(level)) return true;
    return false;
}

bool ResearchAffordable(const TheTower& t) {
    const ResearchManager* research = ResearchManager::Instance;
    if (!research) return false;
    // A negative cost counts as 0.
    const auto cost = [](int32_t c) { return std::max<int32_t>(c, 0); };
    // Bounded by both lists, since the save may hold fewer research times than there are
    // researches.
    for (size_t r = 0; r < research->researchInfo.size() && r < t.ResearchTime.size(); ++r) {
        if (t.ResearchTime[r] != 0) continue;  // begun or done
        const ResearchInfo& info = research->researchInfo[r];
        if (Balance(t, Currency::Bitcoin) >= cost(info.bitcoinCost) &&
            Balance(t, Currency::Ethereum) >= cost(info.ethereumCost) &&
            At(t.Loots, size_t(Index(info.loot))) >= cost(info.lootCost))
            return true;
    }
    return false;
}

// A boost the hub sells (a paid ability, not an advert's reward) that can be bought now.
bool BoostAffordable(const TheTower& t) {
    const AbilityManager* abilities = AbilityManager::Instance;
    if (!abilities) return false;
    for (Ability a : {Ability::BoostMorale, Ability::BoostStamina})
        if (const BaseAbility* b = abilities->Get(a))
            if (b->cost > 0 && Balance(t, b->currency) >= b->cost && b->AbilityReady()) return true;
    return false;
}

bool Seen(const HintRecord& r, Hint h) {
    return r.seen.test(size_t(h));
}

}  // namespace

// Reads what Format writes: "on" or "off", then the ids of the hints seen, separated by spaces.
// Repeated spaces are skipped and a repeated id sets the same bit again. A wrong first word makes
// the whole text invalid.
std::optional<HintRecord> HintRecord::Parse(std::string_view text) {
    HintRecord r;
    size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        // After the last word find returns npos, which min cuts to the text's length. For "on",
        // end is 2 and at becomes 3, which ends the loop.
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        if (first) {
            if (word != kOn && word != kOff) return std::nullopt;
            r.newcomer = word == kOn;
            first = false;
            continue;
        }
        // An id this version does not know (a later version's hint) is kept out, not an error.
        for (int h = 0; h < kHintCount; ++h)
            if (word == kHintIds[size_t(h)]) r.seen.set(size_t(h));
    }
    // Still unset when the text was empty or only spaces: that is no record, not an "off" one.
    if (first) return std::nullopt;
    return r;
}

std::string HintRecord::Format() const {
    std::string out(newcomer ? kOn : kOff);
    // Without a newcomer Update shows nothing, so the hints seen no longer matter and are not
    // stored.
    if (!newcomer) return out;
    for (int h = 0; h < kHintCount; ++h)
        if (seen.test(size_t(h))) {
            out += ' ';
            out += kHintIds[size_t(h)];
        }
    return out;
}

// A single sign is enough. Settle asks this only when the store has no hint record, to tell an
// existing player from a new one.
bool RecordShowsProgress(const TheTower& t) {
    const auto begun = [](const std::vector<float>& times) {
        return std::any_of(times.begin(), times.end(), [](float v) { return v != 0; });
    };
    return AnyAbove(t.TowerStats) || t.HighestWaveCompleted > 0 || AnyAbove(t.Currencies) ||
           AnyAbove(t.Loots) || begun(t.ResearchTime) || begun(t.Abilities);
}

void FirstHints::StartOver(engine::World& world) {
    if (auto* prefs = world.Get<engine::PreferenceStore>()) {
        // Only the store changes: a FirstHints that has already settled keeps its own record_, and
        // its next Show would write that one back.
        HintRecord fresh;
        fresh.newcomer = true;
        prefs->SetString(STORE_KEY, fresh.Format());  // a failed write logs itself
    }
}

void FirstHints::Start() {
    Instance = this;
    if (panel) panel->SetActive(false);
    if (button)
        button->AddListener([ref = engine::Ref<FirstHints>(this)] {
            if (!ref) return;
            if (TheTower::Instance) TheTower::Instance->ButtonSelectAudio();
            ref->Dismiss();
        });
}

void FirstHints::OnDestroy() {
    // Another FirstHints may have registered itself by now; its pointer must survive this one's
    // end.
    if (Instance == this) Instance = nullptr;
}

// Runs on each Update until it has an answer. It ends with record_ filled or dead_ set, and both
// last as long as the component; false without dead_ means try again next frame.
bool FirstHints::Settle() {
    if (record_) return true;
    if (dead_) return false;
    const HintSwitch* hintSwitch = world().Get<HintSwitch>();
    auto* prefs = world().Get<engine::PreferenceStore>();
    // A world without a HintSwitch counts as switched on.
    if ((hintSwitch && !hintSwitch->show) || !prefs || !panel || !label) {
        dead_ = true;  // nowhere to remember them: better none than the same ones every time
        return false;
    }
    const TheTower* tower = TheTower::Instance;
    // Not marked dead, only postponed. Judged before the save has loaded, an existing player's
    // tower could look untouched and be taken for a newcomer's.
    if (!tower || !tower->saveLoaded()) return false;  // the player's record is not here yet
    const engine::StoreRead read = prefs->Read(STORE_KEY);
    // The verdict is stored at once. Judged again later, a newcomer's first earnings would count
    // as progress and end the hints.
    if (read.status == engine::StoreStatus::Absent) {
        HintRecord r;
        r.newcomer = !RecordShowsProgress(*tower);
        prefs->SetString(STORE_KEY, r.Format());
        record_ = r;
        return true;
    }
    // A failed read is not taken for an absent record: writing a fresh one here could replace
    // hints already marked as seen.
    if (read.status != engine::StoreStatus::Ok) {
        engine::Log::Warning("hints: cannot read " + std::string(STORE_KEY) + " (" + read.reason +
                             "); none show in this scene");
        dead_ = true;
        return false;
    }
    record_ = HintRecord::Parse(read.value);
    if (!record_) {
        engine::Log::Warning("hints: stored " + std::string(STORE_KEY) + " '" +
                             engine::Log::Printable(read.value) +
                             "' is not a record of hints; none show");
        dead_ = true;
        return false;
    }
    // A record that has played missions though this machine never showed the first one's
    // hint came from elsewhere (the cloud, a linked machine, an imported save): no newcomer.
    if (record_->newcomer && !Seen(*record_, Hint::MissionStart) &&
        tower->HighestWaveCompleted > 0) {
        record_ = HintRecord{};
        prefs->SetString(STORE_KEY, record_->Format());
    }
    return true;
}

// Tells only whether the moment fits; Update leaves out the hints already seen. It needs record_
// filled, so Settle must have returned true. In the hub the hints form a chain: HubFirst before
// any mission hint, HubReturn after the MissionStart hint, and the other three once HubReturn was
// seen.
bool FirstHints::Due(Hint hint, const TheTower& t) const {
    const HintRecord& r = *record_;
    const bool mission = place == Place::Mission;
    const bool returned = Seen(r, Hint::HubReturn);
    switch (hint) {
        case Hint::MissionStart:
            return mission;
        case Hint::Upgrade:
            return mission && UpgradeAffordable(t);
        case Hint::Loot:
            return mission && AnyAbove(t.Loots);
        case Hint::HubFirst:
            // A newcomer who sees MissionStart first never gets this one.
            return !mission && !Seen(r, Hint::MissionStart);
        case Hint::HubReturn:
            return !mission && Seen(r, Hint::MissionStart);
        case Hint::Vault:
            return !mission && returned && AnyAbove(t.Loots);
        case Hint::Research:
            return !mission && returned && ResearchAffordable(t);
        case Hint::Abilities:
            return !mission && returned && BoostAffordable(t);
    }
    return false;
}

void FirstHints::Show(Hint hint) {
    // Marked and stored on showing, not on dismissal, so leaving the game with the hint open does
    // not bring it back.
    record_->seen.set(size_t(hint));
    if (auto* prefs = world().Get<engine::PreferenceStore>())
        prefs->SetString(STORE_KEY, record_->Format());
    label->text = texts[size_t(hint)];
    panel->SetActive(true);
    shown_ = hint;
    // Unscaled time keeps the hint's countdown running while the game is paused.
    shownAt_ = world().time().unscaledTime;
}

void FirstHints::Dismiss() {
    // The button, Escape and the timeout all end here, so a second call must do nothing.
    if (!shown_) return;
    shown_.reset();
    if (panel) panel->SetActive(false);
}

bool FirstHints::OnTop() const {
    engine::Engine* engine = engine::Engine::Of(world());
    if (!engine || !button || !panel || !panel->activeInHierarchy()) return false;
    // Asks which button a click at this one's centre would reach. If something covers it, the
    // answer differs and Escape is left to whatever lies above.
    return engine->ui().ButtonAt(button->screenRect().center()) == button;
}

void FirstHints::Update() {
    // Settle has to come first, as record_ is empty until it succeeds.
    if (!Settle() || !record_->newcomer) return;
    if (shown_) {
        engine::Engine* engine = engine::Engine::Of(world());
        if (engine && engine->input().KeyPressed(engine::Key::Escape) && OnTop()) {
            // Updated before the scene's manager: the same press does not open its options too.
            engine->input().keysPressed[int(engine::Key::Escape)] = false;
            Dismiss();
        } else if (world().time().unscaledTime - shownAt_ > double(seconds)) {
            Dismiss();
        }
        // Also reached after a dismissal, so the next hint comes in a later frame at the earliest.
        return;
    }
    // A new hint waits while a dialog is up: it would show unseen beneath it.
    for (const engine::GameObject* cover : covers)
        if (cover && cover->activeInHierarchy()) return;
    if (PopUpManager::Instance && PopUpManager::Instance->shown()) return;
    const TheTower* tower = TheTower::Instance;
    if (!tower) return;
    // The order of the Hint values is the priority. When two are due, the lower one shows and the
    // other waits until it is dismissed, then must still be due.
    for (int h = 0; h < kHintCount; ++h)
        if (!Seen(*record_, Hint(h)) && Due(Hint(h), *tower)) {
            Show(Hint(h));
            return;
        }
}

void FirstHints::ListBindings(engine::BindingList& out) const {
    out.Add("panel", panel);
    out.Add("button", button);
    out.Add("label", label);
    out.Add("covers", covers, 0, engine::BindingList::Need::Optional);
}
