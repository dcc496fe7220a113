// The mission's looks: range ring, tower glow and flash, camera shake, enemy walk and health
// bars, the wave banner, the HUD's marks, the tower's fall and the recap's summary.
#include "game/ui/mission_looks.h"

#include <cmath>

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/animator.h"
#include "engine/ui/graphic.h"
#include "game/economy/stats_helper.h"
#include "game/mission/enemy.h"
#include "game/mission/game_manager.h"
#include "game/progress/the_tower.h"
#include "game/progress/vorn_time.h"

namespace {
double Now(const engine::Component& c) {
    return c.world().time().time;
}

void Show(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

void RangeRing::Update() {
    if (!StatsHelper::Instance) return;
    const float r = StatsHelper::Instance->GetStatValue(Stat::Range, -1);
    if (std::isfinite(r) && r > 0) transform().localScale = {r, 1, r};
}

void TowerGlow::Start() {
    lastHitpoint_ = TheTower::Instance ? TheTower::Instance->Hitpoint : 0;
}

void TowerGlow::Update() {
    const TheTower* tower = TheTower::Instance;
    if (!tower) return;
    // A drop of the hit points is a hit (the director resets them upwards at the start).
    if (tower->Hitpoint < lastHitpoint_ - 1e-6f) {
        flashedAt_ = Now(*this);
        ++hits_;
        if (shake) shake->Kick();
    }
    lastHitpoint_ = tower->Hitpoint;
    const float w = tower->GetTowerWidth(), h = tower->GetTowerHeight();
    transform().localScale = {w * 1.35f, h * 1.08f, w * 1.35f};
    transform().localPosition = {0, h * 0.5f, 0};
    if (auto* r = GetComponent<engine::MeshRenderer>()) {
        const float t = float(Now(*this) - flashedAt_) / flashSeconds;
        r->color = t < 1 ? glm::mix(flash, glow, glm::clamp(t, 0.0f, 1.0f)) : glow;
    }
}

void CameraShake::Kick() {
    startedAt_ = Now(*this);
}

bool CameraShake::shaking() const {
    return Now(*this) - startedAt_ < double(seconds);
}

void CameraShake::Update() {
    const float t = float(Now(*this) - startedAt_);
    if (t < 0 || t >= seconds) return;
    // A decaying wobble from fixed frequencies: no draws from the game's random generator.
    const float k = amplitude * (1 - t / seconds);
    const engine::Vec3 wobble{std::sin(t * 91.0f), std::sin(t * 73.0f + 1.3f) * 0.6f,
                              std::cos(t * 67.0f)};
    transform().SetPosition(transform().position() + wobble * k);
}

void EnemyLook::Start() {
    if (body) bodyRest_ = body->transform.localPosition;
}

void EnemyLook::Update() {
    if (!enemy) return;
    if (enemy->launchCount() != launch_) {
        launch_ = enemy->launchCount();
        max_ = enemy->hitpoint;
        phase_ = float(launch_ % 7) * 0.9f;  // not all in step
        frameAt_ = VornTime::Time();
    }
    walking_ = body && enemy->isAlive && enemy->transition() < 1;
    const bool hurt = enemy->isAlive && max_ > 0 && enemy->hitpoint < max_;
    Show(bar, hurt);
    if (hurt && fill) fill->fillAmount = glm::clamp(enemy->hitpoint / max_, 0.0f, 1.0f);
}

void EnemyLook::OnFrame() {
    // The walk follows the game clock: it stands still while the game is paused.
    const double now = VornTime::Time();
    const float dt = glm::clamp(float(now - frameAt_), 0.0f, 0.25f);
    frameAt_ = now;
    if (!walking_ || !body) return;
    phase_ += dt * stepsPerSecond * 6.2831853f;
    const float s = body->transform.localScale.y;
    body->transform.localPosition =
        bodyRest_ + engine::Vec3(0, std::abs(std::sin(phase_)) * bobHeight * s, 0);
    body->transform.localRotation = engine::EulerDegrees(0, 0, std::sin(phase_) * swayDegrees);
}

void WaveBanner::Start() {
    if (label) Show(&label->gameObject(), false);
}

void WaveBanner::Update() {
    if (!label) return;
    const int zooms = waveZoom ? waveZoom->playCount("Zoom") : 0;
    if (zooms != zooms_ && GameManager::Instance) {
        zooms_ = zooms;
        const GameManager& d = *GameManager::Instance;
        label->text = first_ && d.StartingWave > 0
                          ? "Starting at wave " + std::to_string(d.StartingWave)
                          : "Wave " + std::to_string(d.currentWave);
        first_ = false;
        shownAt_ = Now(*this);
        Show(&label->gameObject(), true);
    }
    const float t = float(Now(*this) - shownAt_);
    const bool shown = t < seconds;
    Show(&label->gameObject(), shown);
    if (shown) label->color.a = glm::clamp((seconds - t) / 0.4f, 0.0f, 1.0f);
}

void HudMarks::Update() {
    for (size_t i = 0; i < tabs.size() && i < panels.size(); ++i) {
        const bool open = panels[i] && panels[i]->activeSelf();
        if (tabs[i]) tabs[i]->color = open ? on : off;
        if (i < tabMarks.size()) Show(tabMarks[i], open);
    }
    const float scale = VornTime::TimeScale();
    for (size_t i = 0; i < speeds.size(); ++i)
        if (speeds[i]) speeds[i]->color = std::abs(scale - amounts[i]) < 1e-4f ? on : off;
    const bool running = GameManager::Instance && GameManager::Instance->isAlive();
    Show(paused, running && scale == 0);
}

void TowerFall::Update() {
    if (exploded_ || !GameManager::Instance || GameManager::Instance->isAlive()) return;
    exploded_ = true;
    if (blast) blast->Play();
    Show(hide, false);
}

void RecapSummary::Fill() {
    const GameManager* d = GameManager::Instance;
    if (!d || d->isAlive()) return;
    const MissionRecord& r = d->record;
    const auto set = [](engine::Text* t, std::string s) {
        if (t && t->text != s) t->text = std::move(s);
    };
    set(waves,
        "Waves " + std::to_string(d->StartingWave) + " \u2192 " + std::to_string(d->currentWave));
    set(paid, "Bitcoin paid: " + std::to_string(r.defeatReward));
    set(loot, "Loot collected: " + std::to_string(r.lootDropped));
    set(kills, "Kills: " + std::to_string(r.kills));
    if (best) Show(&best->gameObject(), r.newBest);
    filled_ = true;
}

void TowerGlow::ListBindings(engine::BindingList& out) const {
    out.Add("shake", shake, engine::BindingList::Need::Optional);
}

void EnemyLook::ListBindings(engine::BindingList& out) const {
    out.Add("enemy", enemy);
    out.Add("body", body);
    out.Add("bar", bar);
    out.Add("fill", fill);
}

void WaveBanner::ListBindings(engine::BindingList& out) const {
    out.Add("waveZoom", waveZoom);
    out.Add("label", label);
}

void HudMarks::ListBindings(engine::BindingList& out) const {
    out.Add("panels", panels);
    out.Add("tabs", tabs, panels.size());
    out.Add("tabMarks", tabMarks, panels.size());
    out.Add("speeds", speeds);
    out.Add("paused", paused);
}

void TowerFall::ListBindings(engine::BindingList& out) const {
    out.Add("blast", blast);
    out.Add("hide", hide);
}

void RecapSummary::ListBindings(engine::BindingList& out) const {
    out.Add("waves", waves);
    out.Add("paid", paid);
    out.Add("loot", loot);
    out.Add("kills", kills);
    out.Add("best", best);
}
