// Small components that make the mission readable: what a player sees happen on the field
// and on the HUD besides the labels the HUD's own operations write. Each only reads the game's
// state (the record, the director, the clock) and changes looks; none changes a rule.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/color.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine
class Enemy;

// On the ring round the tower: its radius follows the Range value (the ring mesh has radius 1).
class RangeRing : public engine::Component {
  public:
    void Update() override;
};

// On a translucent shell round the tower: follows the tower's size and flashes when the
// tower's hit points drop; the camera shake (if set) is started by the same hit.
class TowerGlow : public engine::Component {
  public:
    engine::Vec4 glow{0.3f, 0.8f, 1, 0.18f};
    engine::Vec4 flash{1, 0.35f, 0.25f, 0.7f};
    float flashSeconds = 0.25f;  // engine time
    class CameraShake* shake = nullptr;

    void Start() override;
    void Update() override;
    void ListBindings(engine::BindingList& out) const override;
    int hitsSeen() const { return hits_; }

  private:
    float lastHitpoint_ = 0;
    double flashedAt_ = -1e9;
    int hits_ = 0;
};

// On the mission camera, after GameCamera and FieldFraming: a short decaying wobble.
class CameraShake : public engine::Component {
  public:
    float amplitude = 0.18f;  // world units
    float seconds = 0.25f;    // engine time

    void Kick();
    void Update() override;
    bool shaking() const;

  private:
    double startedAt_ = -1e9;
};

// In the mission: where the enemies that reached the tower are drawn. They all stop on one
// small ring, so each takes the free place nearest its own end point on rings round the
// tower, and its body and bar are drawn there; the enemy itself stays where it stopped.
class WallCrowd : public engine::Component {
  public:
    static constexpr int kMaxPlaces = 96;
    float spacing = 1.35f;  // world units between neighbours on a ring
    float rowGap = 1.3f;    // world units between the rings

    // The place nearest `end` (a point on the innermost ring), or -1 when all are taken.
    int Take(engine::Vec3 end);
    void Release(int place);
    engine::Vec3 PlaceAt(int place) const;  // world position on the ground
    int taken() const;                      // places taken now

  private:
    void Lay(float radius);
    std::array<engine::Vec3, kMaxPlaces> places_{};
    std::array<bool, kMaxPlaces> taken_{};
    int count_ = 0;
    int takenCount_ = 0;
    float radius_ = -1;
};

// On an enemy: a little walk (bob and sway of the body) and the health bar above it, shown
// only while the enemy is hurt.
class EnemyLook : public engine::Component {
  public:
    Enemy* enemy = nullptr;
    engine::GameObject* body = nullptr;
    engine::GameObject* bar = nullptr;  // hidden at full health
    engine::Image* fill = nullptr;      // fillAmount = hit points / hit points at launch
    float bobHeight = 0.08f;            // world units, at the body's scale 1
    float stepsPerSecond = 3;
    float swayDegrees = 6;
    // Drawn at least this wide (world units): a small kind stays readable from the camera.
    // Only the body is scaled; the collider stays as the template sets it.
    float minDrawnWidth = 0;
    float wallSlide = 6;  // how fast the body slides to its place at the wall, per second

    EnemyLook() { WantFrames(); }
    void Awake() override;
    void Start() override;
    void Update() override;
    // The walk only shows: it moves once per drawn frame, never headless.
    void OnFrame() override;
    void OnDisable() override;
    void ListBindings(engine::BindingList& out) const override;
    float maxHitpoint() const { return max_; }
    int wallPlace() const { return place_; }

  private:
    void KeepDrawnSize();
    void FollowWallPlace();
    void LeaveWallPlace();

    engine::Vec3 bodyRest_{0, 0, 0};
    engine::Vec3 barRest_{0, 0, 0};
    engine::Vec3 wallOffset_{0, 0, 0};  // world units, from the end point to the drawn place
    engine::Ref<WallCrowd> crowd_;      // a handle: the crowd may go first when the scene ends
    int place_ = -1;
    uint32_t launch_ = 0;
    float max_ = 0;
    float phase_ = 0;
    double frameAt_ = 0;  // game time of the last frame's walk
    bool walking_ = false;
};

// On the HUD: a big "Wave N" for a moment each time the wave label zooms, and at the start of
// a mission from a checkpoint wave "Starting at wave N".
class WaveBanner : public engine::Component {
  public:
    engine::Animator* waveZoom = nullptr;  // the wave label's animator ("Zoom")
    engine::Text* label = nullptr;         // hidden between waves
    float seconds = 1.6f;                  // engine time

    void Start() override;
    void Update() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    int zooms_ = 0;
    bool first_ = true;
    double shownAt_ = -1e9;
};

// On the HUD: marks the open tab and the chosen speed, and shows "Paused" while the clock
// stands still in a running mission.
class HudMarks : public engine::Component {
  public:
    std::vector<engine::GameObject*> panels;    // the HUD's panels, by tab index
    std::vector<engine::Image*> tabs;           // each tab's background
    std::vector<engine::GameObject*> tabMarks;  // an underline per tab
    std::array<engine::Image*, 4> speeds{};     // the time buttons' backgrounds
    std::array<float, 4> amounts{0, 1, 2, 4};
    engine::GameObject* paused = nullptr;  // the "Paused" label
    engine::Color on{1, 1, 1, 1};
    engine::Color off{0.55f, 0.6f, 0.7f, 1};

    void Update() override;
    void ListBindings(engine::BindingList& out) const override;
};

// On the mission HUD: a mark on the Loot tab while selling the loot in stock would pay for an
// upgrade the Bitcoin alone cannot, so unsold loot is not forgotten.
class LootTabMark : public engine::Component {
  public:
    engine::GameObject* mark = nullptr;

    void Update() override;
    void ListBindings(engine::BindingList& out) const override;
    // The check itself, on the record as it stands.
    static bool LootWouldPay();
};

// In the mission: when the tower falls, an explosion at the tower on engine time (it plays
// on behind the recap while the game clock stands still).
class TowerFall : public engine::Component {
  public:
    engine::ParticleSystem* blast = nullptr;  // built stopped, on this object
    engine::GameObject* hide = nullptr;       // hidden once the tower has fallen (its glow)
    void Update() override;
    void ListBindings(engine::BindingList& out) const override;
    bool exploded() const { return exploded_; }

  private:
    bool exploded_ = false;
};

// On the recap panel: what the mission did, written when the panel shows.
class RecapSummary : public engine::Component {
  public:
    engine::Text* waves = nullptr;
    engine::Text* paid = nullptr;
    engine::Text* loot = nullptr;
    engine::Text* kills = nullptr;
    engine::Text* best = nullptr;  // "New best!", hidden otherwise
    // Where the next mission starts and why: every tenth wave reached is a checkpoint.
    engine::Text* checkpoint = nullptr;

    void OnEnable() override {
        filled_ = false;
        Fill();
    }
    void Update() override {
        if (!filled_) Fill();
    }
    void Fill();
    void ListBindings(engine::BindingList& out) const override;

  private:
    bool filled_ = false;
};
