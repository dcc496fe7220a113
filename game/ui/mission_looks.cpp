// The mission's looks: range ring, tower glow and flash, camera shake, enemy walk and health
// bars, the wave banner, the HUD's marks, the tower's fall and the recap's summary.
#include "game/ui/mission_looks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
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
// Turns the state of the tower, the enemies, the stats and the director into scales, colours,
// offsets and texts. Several components spot an event by comparing a value with the one they
// remembered: TowerGlow sees lost hit points and kicks CameraShake, EnemyLook sees a new launch,
// WaveBanner a new zoom. Enemies at the tower share one WallCrowd, from which EnemyLook takes a
// place and to which it must give it back. Now reads engine time, so flash, shake and banner run
// on while the game clock stands still; the walk and the slide at the wall follow VornTime.
double Now(const engine::Component& c) {
    return c.world().time().time;
}

// Accepts null, so callers need no check of their own, and calls SetActive only on a real change,
// since most callers ask again on every update.
void Show(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

void RangeRing::Update() {
    if (!StatsHelper::Instance) return;
    const float r = StatsHelper::Instance->GetStatValue(Stat::Range, -1);
    // A range that is infinite, not a number or not positive leaves the ring at its last size.
    // Height stays 1, so only the radius grows.
    if (std::isfinite(r) && r > 0) transform().localScale = {r, 1, r};
}

void TowerGlow::Start() {
    // With no tower yet the mark is 0, so the first hit points seen later count as a rise and not
    // as a hit.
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
    // Stored on every update, up or down, so one drop counts once and a heal raises the mark the
    // next drop is measured from. Several hits between two updates make one flash.
    lastHitpoint_ = tower->Hitpoint;
    const float w = tower->GetTowerWidth(), h = tower->GetTowerHeight();
    // The shell stands a little outside the tower: width 2 and height 4 give a scale of {2.7,
    // 4.32, 2.7} and a centre at height 2.
    transform().localScale = {w * 1.35f, h * 1.08f, w * 1.35f};
    transform().localPosition = {0, h * 0.5f, 0};
    if (auto* r = GetComponent<engine::MeshRenderer>()) {
        // Runs from 0 at the hit to 1 when the flash is over: 0.1 s after a hit, with 0.25 s set,
        // t is 0.4 and the colour is 40% of the way back to glow. The far past start value of
        // flashedAt_ gives plain glow before the first hit.
        const float t = float(Now(*this) - flashedAt_) / flashSeconds;
        r->color = t < 1 ? glm::mix(flash, glow, glm::clamp(t, 0.0f, 1.0f)) : glow;
    }
}

// A kick during a shake starts it again at full strength; kicks do not add up.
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
    // Added to the position the camera has now and not taken off again, so the camera must be
    // placed afresh before each of these updates, or the offsets would pile up.
    transform().SetPosition(transform().position() + wobble * k);
}

// Forgets who holds which place, so it may run only while no place is taken: numbers handed out
// before would point at other spots afterwards.
void WallCrowd::Lay(float radius) {
    radius_ = radius;
    count_ = 0;
    takenCount_ = 0;
    taken_.fill(false);
    // Rings outwards from the one the enemies stop on, each as full as its length allows;
    // every second ring turned half a place, so the rows do not hide each other.
    for (int row = 0; count_ < kMaxPlaces; ++row) {
        const float r = radius + float(row) * rowGap;
        // Rounded down, so neighbours are never closer along the ring than spacing: radius 3 at
        // 1.35 gives 13 places, the next ring at 4.3 gives 20. At least one per ring, so the outer
        // loop always ends.
        const int n = std::max(1, int(6.2831853f * r / spacing));
        for (int i = 0; i < n && count_ < kMaxPlaces; ++i) {
            const float a = (float(i) + 0.5f * float(row % 2)) * 6.2831853f / float(n);
            places_[size_t(count_++)] = {r * std::sin(a), 0, r * std::cos(a)};
        }
    }
}

// Takes the ring's radius from the distance of `end` to the world origin, so the tower must stand
// there. The caller owns the returned place until it calls Release.
int WallCrowd::Take(engine::Vec3 end) {
    // A full crowd answers at once: a crowd of thousands asks every step.
    if (count_ > 0 && takenCount_ >= count_) return -1;
    end.y = 0;
    const float r = glm::length(end);
    if (std::abs(r - radius_) > 1e-3f) {
        // radius_ starts at -1, which no length matches, so the first call lands here and lays the
        // places.
        if (takenCount_ == 0) {
            Lay(r);
        } else {
            // The tower grew under a crowd: every ring moves out as far, its places kept.
            const float grow = r - radius_;
            // Each place moves along its own direction by the same distance, which keeps the gaps
            // between rings: growing from 3 to 3.5 moves a place at 4.3 to 4.8, where plain
            // scaling would send it to about 5.02.
            for (int i = 0; i < count_; ++i) {
                engine::Vec3& p = places_[size_t(i)];
                const float at = glm::length(p);
                if (at > 0) p *= (at + grow) / at;
            }
            radius_ = r;
        }
    }
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < count_; ++i) {
        if (taken_[size_t(i)]) continue;
        const engine::Vec3 d = places_[size_t(i)] - end;
        // Squared distances order the places just as well and save the root.
        const float distance = glm::dot(d, d);
        // On a tie the lower index stays, which is the inner ring, as places are numbered
        // outwards.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best >= 0) {
        taken_[size_t(best)] = true;
        ++takenCount_;
    }
    return best;
}

// Ignores -1, numbers out of range and places already free, so a second release cannot push the
// count below what is really taken.
void WallCrowd::Release(int place) {
    if (place < 0 || place >= count_ || !taken_[size_t(place)]) return;
    taken_[size_t(place)] = false;
    --takenCount_;
}

engine::Vec3 WallCrowd::PlaceAt(int place) const {
    return place >= 0 && place < count_ ? places_[size_t(place)] : engine::Vec3(0);
}

int WallCrowd::taken() const {
    return takenCount_;
}

// Must be done before Start records the rest positions, or later moves would put body and bar back
// at the heights of the unscaled body.
void EnemyLook::Awake() {
    KeepDrawnSize();
}

void EnemyLook::Start() {
    if (body) bodyRest_ = body->transform.localPosition;
    if (bar) barRest_ = bar->transform.localPosition;
    crowd_ = world().FindObjectOfType<WallCrowd>();
}

// Scales a body drawn narrower than minDrawnWidth up to it, standing on the ground as before,
// with its bar lifted by as much.
void EnemyLook::KeepDrawnSize() {
    if (!body || minDrawnWidth <= 0) return;
    const auto* filter = body->GetComponent<engine::MeshFilter>();
    if (!filter || !filter->mesh) return;
    // Counts the body's own scale only, not that of its parents.
    const engine::Vec3 size = filter->mesh->bounds.size * body->transform.localScale;
    const float width = size.x;  // across, as it walks at the tower
    if (width <= 0 || width >= minDrawnWidth) return;
    const float k = minDrawnWidth / width;
    // All three axes grow alike, so the proportions stay: width 0.5 with a minimum of 0.8 gives k
    // = 1.6.
    body->transform.localScale *= k;
    // A body whose origin is at half its height, say y 0.5, rises by 0.3 at k = 1.6. Its top rises
    // by twice that, hence the doubled lift for the bar.
    const float lift = body->transform.localPosition.y * (k - 1);
    body->transform.localPosition.y += lift;
    if (bar) bar->transform.localPosition.y += 2 * lift;
}

// At the wall the body and its bar slide to the enemy's place in the crowd; on the way in, and
// once it is gone, the enemy has no place.
void EnemyLook::FollowWallPlace() {
    const bool arrived = enemy->isAlive && enemy->transition() >= 1;
    if (!arrived) {
        LeaveWallPlace();
        return;
    }
    WallCrowd* crowd = crowd_.get();
    // While the crowd is full place_ stays -1 and this asks again on the next update, so a waiting
    // enemy gets the next place set free.
    if (place_ < 0 && crowd) place_ = crowd->Take(enemy->endPos());
    engine::Vec3 target(0);
    if (place_ >= 0 && crowd) {
        // Read anew on each update, so the body follows when the rings move out with the tower.
        target = crowd->PlaceAt(place_) - enemy->endPos();
        target.y = 0;
    }
    // Covers a share of the distance left: a step of 0.02 s at 6 per second closes 12% of it. The
    // cap at 1 keeps a long step from overshooting, and a paused clock gives 0.
    const float k = std::min(1.0f, VornTime::DeltaTime() * wallSlide);
    wallOffset_ += (target - wallOffset_) * k;
    // The offset is on the ground; the body and the bar are children of the turned enemy.
    const engine::Vec3 local = glm::inverse(transform().rotation()) * wallOffset_;
    if (body) {
        body->transform.localPosition = bodyRest_ + local;
        // Clears the sway the last walking frame left, as OnFrame no longer turns the body here.
        body->transform.localRotation = engine::kIdentity;
    }
    if (bar) bar->transform.localPosition = barRest_ + local;
}

void EnemyLook::LeaveWallPlace() {
    if (WallCrowd* crowd = crowd_.get(); place_ >= 0 && crowd) crowd->Release(place_);
    place_ = -1;
    // Runs on every update of the way in, where the offset is zero; going on would reset the
    // position the walk has just set.
    if (wallOffset_ == engine::Vec3(0)) return;
    wallOffset_ = engine::Vec3(0);
    if (bar) bar->transform.localPosition = barRest_;
    if (body) body->transform.localPosition = bodyRest_;
}

// A disabled enemy gets no more updates to notice it has left, so its place is given back here.
void EnemyLook::OnDisable() {
    LeaveWallPlace();
}

void EnemyLook::Update() {
    if (!enemy) return;
    // The same enemy object can be launched again; a changed count means full health and a new
    // walk. Its hit points at this moment become the bar's full mark.
    if (enemy->launchCount() != launch_) {
        launch_ = enemy->launchCount();
        max_ = enemy->hitpoint;
        phase_ = float(launch_ % 7) * 0.9f;  // not all in step
        frameAt_ = VornTime::Time();
    }
    // Kept for OnFrame, which leaves the body alone unless this is set.
    walking_ = body && enemy->isAlive && enemy->transition() < 1;
    FollowWallPlace();
    // The test of max_ also guards the division for the fill.
    const bool hurt = enemy->isAlive && max_ > 0 && enemy->hitpoint < max_;
    Show(bar, hurt);
    if (hurt && fill) fill->fillAmount = glm::clamp(enemy->hitpoint / max_, 0.0f, 1.0f);
}

void EnemyLook::OnFrame() {
    // The walk follows the game clock: it stands still while the game is paused.
    const double now = VornTime::Time();
    // A long gap counts as at most 0.25 s, so the walk does not leap, and a clock set back counts
    // as 0.
    const float dt = glm::clamp(float(now - frameAt_), 0.0f, 0.25f);
    frameAt_ = now;
    if (!walking_ || !body) return;
    // One turn of the phase is one sway to each side but two hops, as the bob uses the absolute
    // sine.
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
    // The count is stored only once there is a director, so a zoom seen earlier still brings its
    // banner.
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
    // Full until 0.4 s before the end, then fading: at 1.4 s of 1.6 the alpha is 0.5.
    if (shown) label->color.a = glm::clamp((seconds - t) / 0.4f, 0.0f, 1.0f);
}

void HudMarks::Update() {
    // Panels, tabs and marks belong together by index; a null panel counts as closed.
    for (size_t i = 0; i < tabs.size() && i < panels.size(); ++i) {
        const bool open = panels[i] && panels[i]->activeSelf();
        if (tabs[i]) tabs[i]->color = open ? on : off;
        if (i < tabMarks.size()) Show(tabMarks[i], open);
    }
    const float scale = VornTime::TimeScale();
    for (size_t i = 0; i < speeds.size(); ++i)
        if (speeds[i]) speeds[i]->color = std::abs(scale - amounts[i]) < 1e-4f ? on : off;
    // A defeat stops the clock too, so a scale of 0 alone must not show "Paused".
    const bool running = GameManager::Instance && GameManager::Instance->isAlive();
    Show(paused, running && scale == 0);
}

// Finds the cheapest upgrade still open, then asks if Bitcoin plus the loot's sale value reaches
// it. With a price of 100, 60 Bitcoin and 5 units at 10 each make 110, so it is true; with 100
// Bitcoin it is false, as no sale is needed.
bool LootTabMark::LootWouldPay() {
    const TheTower* tower = TheTower::Instance;
    const StatsHelper* stats = StatsHelper::Instance;
    if (!tower || !stats || tower->Currencies.empty()) return false;
    int64_t cheapest = -1;
    for (int s = 0; s < kStatCount && size_t(s) < tower->TowerStats.size(); ++s) {
        const int level = tower->TowerStats[size_t(s)];
        if (level >= stats->GetStatMaxLevel(Stat(s))) continue;
        const int64_t price = stats->GetPrice(level);
        if (cheapest < 0 || price < cheapest) cheapest = price;
    }
    const int64_t bitcoin = tower->Currencies[size_t(Index(Currency::Bitcoin))];
    // cheapest is still -1 when every stat is at its top, and then nothing is left to save for.
    if (cheapest < 0 || bitcoin >= cheapest) return false;
    int64_t value = bitcoin;
    for (int l = 0; l < kLootCount && size_t(l) < tower->Loots.size(); ++l)
        value +=
            int64_t(std::max(tower->Loots[size_t(l)], 0)) * stats->GetLootPricePerUnit(Loot(l));
    return value >= cheapest;
}

void LootTabMark::Update() {
    Show(mark, LootWouldPay());
}

void TowerFall::Update() {
    // exploded_ is never cleared, so the blast plays once however long the tower lies fallen.
    if (exploded_ || !GameManager::Instance || GameManager::Instance->isAlive()) return;
    exploded_ = true;
    if (blast) blast->Play();
    Show(hide, false);
}

// Leaves filled_ false while there is no director or the tower still stands, so Update tries again
// until the defeat is in; after that the texts are written once per showing.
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
    if (checkpoint && TheTower::Instance) {
        // Compared with the wave this mission began at: from 10, a stored 20 is a new checkpoint,
        // a stored 10 is the old one again, and 0 means none yet.
        const int next = TheTower::Instance->StartingLevel;
        const std::string at = std::to_string(next);
        if (next > d->StartingWave)
            set(checkpoint, "You reached wave " + at +
                                ": your next missions start there (every tenth wave is a "
                                "checkpoint).");
        else if (next > 0)
            set(checkpoint, "Your next mission starts at wave " + at + " again, your checkpoint.");
        else
            set(checkpoint, "Reach wave 10 and your next missions start there.");
    }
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
    // Tabs and marks are listed with the number of panels, as Update pairs them by index.
    out.Add("tabs", tabs, panels.size());
    out.Add("tabMarks", tabMarks, panels.size());
    out.Add("speeds", speeds);
    out.Add("paused", paused);
}

void LootTabMark::ListBindings(engine::BindingList& out) const {
    out.Add("mark", mark);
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
    out.Add("checkpoint", checkpoint, engine::BindingList::Need::Optional);
}
