// FirstHints: one-time hints for a player new to the game, one scene's worth (the mission's
// or the hub's). Which hints were seen is kept in this machine's preference store under
// STORE_KEY, never in the save. A player whose record shows progress when the hints first
// look at it is no newcomer: the store says so and no hint ever shows. One hint shows at a
// time, over the field and clear of the controls it names; it never pauses or blocks play,
// and goes on a tap, on Escape or after `seconds` of real time.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Button;
class GameObject;
class Text;
class World;
}  // namespace engine
class TheTower;

enum class Hint : uint8_t {
    MissionStart,  // the tower fights on its own
    Upgrade,       // Bitcoin enough for a mission upgrade
    Loot,          // the first loot drop
    HubFirst,      // the hub before any mission
    HubReturn,     // the hub after the first mission
    Vault,         // loot held in the hub
    Research,      // a research affordable
    Abilities,     // a boost affordable
};
inline constexpr int kHintCount = 8;
// The names the store keeps, in Hint order.
inline constexpr std::array<std::string_view, kHintCount> kHintIds{
    "start", "upgrade", "loot", "hub", "return", "vault", "research", "abilities"};

// Whether this run shows hints at all (a world service; absent: it does). The simulator and
// the screenshot mode switch them off unless asked, so they print and picture as before.
struct HintSwitch {
    bool show = true;
};

// What the store holds: "off" (no newcomer), or "on" and the ids seen, space-separated.
struct HintRecord {
    bool newcomer = false;
    std::bitset<kHintCount> seen;
    static std::optional<HintRecord> Parse(std::string_view text);  // nullopt: not a record
    std::string Format() const;
};

// Any stat above 0, a wave completed, a balance or a stock above 0, a research or an ability
// begun: the record has been played.
bool RecordShowsProgress(const TheTower& tower);

class FirstHints : public engine::Component {
  public:
    static inline FirstHints* Instance = nullptr;
    static constexpr std::string_view STORE_KEY = "FirstHints";

    enum class Place : uint8_t { Mission, Hub };
    Place place = Place::Mission;
    // Set in the scene: the hint's box (a button: a press dismisses) and its text.
    engine::GameObject* panel = nullptr;
    engine::Button* button = nullptr;
    engine::Text* label = nullptr;
    std::array<std::string, kHintCount> texts;
    // Dialogs that hold a new hint back while one of them is up (it would show unseen).
    std::vector<engine::GameObject*> covers;
    float seconds = 14;  // real time a hint stays

    // The hint shown now, if any.
    std::optional<Hint> shown() const { return shown_; }
    void Dismiss();
    // A new game on this machine: every hint shows again.
    static void StartOver(engine::World& world);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    // Reads (or, the first time, decides) the record; false while it cannot be known yet.
    bool Settle();
    bool Due(Hint hint, const TheTower& tower) const;
    void Show(Hint hint);
    // The hint is drawn on top where it stands: no dialog or menu covers it.
    bool OnTop() const;

    std::optional<HintRecord> record_;
    bool dead_ = false;  // no hints in this scene
    std::optional<Hint> shown_;
    double shownAt_ = 0;
};
