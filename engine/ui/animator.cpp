// Animator: state playback and the zoom helper.
#include "engine/ui/animator.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
// Plays one named state at a time, turning elapsed time into progress from 0 to 1 and handing it
// to that state's callback. Play resets the clock and applies at once; Tick advances the clock and
// applies again until progress reaches 1. Attaching registers the animator with the UI system, if
// the world has one, and detaching unregisters it.
constexpr double kEndTolerance = kTimerTolerance;
}  // namespace

void Animator::AddState(std::string name, float duration, Apply apply) {
    const int i = Find(name);
    if (i >= 0) {
        // Replaced in place, so current_ still points at the right entry and the play count is
        // kept.
        states_[size_t(i)].duration = duration;
        states_[size_t(i)].apply = std::move(apply);
        return;
    }
    states_.push_back({std::move(name), duration, std::move(apply)});
}

bool Animator::HasState(std::string_view name) const {
    return Find(name) >= 0;
}

int Animator::Find(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

void Animator::Play(std::string_view state) {
    const int i = Find(state);
    if (i < 0) {
        Log::Warning("animator on '" + gameObject().name + "' has no state '" + std::string(state) +
                     "'");
        return;
    }
    current_ = i;
    elapsed_ = 0;
    finished_ = false;
    ++states_[size_t(i)].plays;
    ApplyCurrent();
}

void Animator::Tick(float dt) {
    if (!playing()) return;
    // A negative dt counts as zero, so progress never runs backwards.
    elapsed_ += double(std::max(dt, 0.0f));
    ApplyCurrent();
}

void Animator::ApplyCurrent() {
    const float t = normalizedTime();
    // Set before the callback runs: if that calls Play, its reset of finished_ must not be
    // overwritten afterwards.
    if (t >= 1) finished_ = true;
    // apply may Play another state (that re-enters here); it must not add states.
    State& s = states_[size_t(current_)];
    if (s.apply) s.apply(gameObject(), t);
}

std::string_view Animator::currentState() const {
    return current_ >= 0 ? std::string_view(states_[size_t(current_)].name) : std::string_view{};
}

float Animator::normalizedTime() const {
    if (current_ < 0) return 0;
    const double d = states_[size_t(current_)].duration;
    // Ends on the step that reaches its duration up to rounding: 0.5 s is 30 steps.
    if (!(d > 0) || elapsed_ >= d - kEndTolerance) return 1;
    return float(elapsed_ / d);
}

int Animator::playCount(std::string_view state) const {
    const int i = Find(state);
    return i >= 0 ? states_[size_t(i)].plays : 0;
}

void Animator::OnAttached() {
    if (UiSystem* ui = world().Get<UiSystem>()) ui->Register(*this);
}

void Animator::OnDetached() {
    if (UiSystem* ui = world().Get<UiSystem>()) ui->Unregister(*this);
}

void AddZoomState(Animator& animator, float duration, float peakScale) {
    animator.AddState("Zoom", duration, [peakScale](GameObject& o, float t) {
        // A triangle that peaks at half time. With peakScale 1.5, t = 0.25 gives up = 0.5 and
        // scale 1.25, t = 0.5 gives 1.5, and t = 1 gives 1 again.
        const float up = t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
        const float s = 1.0f + (peakScale - 1.0f) * up;
        o.transform.localScale.x = s;
        o.transform.localScale.y = s;
    });
}

}  // namespace engine
