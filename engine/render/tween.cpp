// Path tweens: arc-length sampling and the per-step advance.
#include "engine/render/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace engine {

namespace {
// Moves objects along polylines at a pace set by time and easing, however unevenly the points are
// spaced. Start fills a slot with a copy of the points and their cumulative lengths; Step adds dt,
// turns the elapsed time into an eased fraction and has SampleMeasured turn that into a position.
// Finished slots stay in the vector for later tweens, so the active flag decides whether a slot
// counts.
constexpr float kPi = 3.14159265358979323846f;
// An elapsed time equal to the duration up to rounding has arrived: 60 steps of 1/60 s are 1 s.
constexpr float kTolerance = float(kTimerTolerance);

// Writes one running total per point, so lengths matches points in size: (0,0,0), (3,0,0), (3,4,0)
// give 0, 3, 7.
void Measure(const std::vector<Vec3>& points, std::vector<float>& lengths) {
    lengths.clear();
    float total = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0) total += glm::length(points[i] - points[i - 1]);
        lengths.push_back(total);
    }
}

// Expects lengths as Measure filled it for these same points. With lengths 0, 3, 7 and fraction
// 0.5, s is 3.5, j is 2 and u is 0.5 / 4 = 0.125 of the last segment.
Vec3 SampleMeasured(const std::vector<Vec3>& points, const std::vector<float>& lengths,
                    float fraction) {
    if (points.empty()) return Vec3(0, 0, 0);
    const float total = lengths.back();
    // A path of zero length, such as a single point, ends here whatever the fraction, before
    // anything divides by its length.
    if (fraction >= 1 || total <= 0) return points.back();
    if (fraction <= 0) return points.front();
    const float s = fraction * total;
    // First point past s; the segment ends there.
    const size_t j = size_t(std::upper_bound(lengths.begin(), lengths.end(), s) - lengths.begin());
    if (j >= points.size()) return points.back();
    // lengths[0] is 0 and s is not negative, so the search for an entry above s cannot return
    // index 0 and j - 1 is valid.
    const float span = lengths[j] - lengths[j - 1];
    const float u = span > 0 ? (s - lengths[j - 1]) / span : 1;
    return glm::mix(points[j - 1], points[j], u);
}
}  // namespace

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(kPi * t);
        case Ease::Linear:
            break;
    }
    return t;
}

Vec3 PointAlong(const std::vector<Vec3>& points, float fraction) {
    std::vector<float> lengths;
    Measure(points, lengths);
    return SampleMeasured(points, lengths, fraction);
}

Vec3 PathTweens::Sample(const Tween& t, float fraction) const {
    return SampleMeasured(t.points, t.lengths, fraction);
}

void PathTweens::Start(GameObject& object, const std::vector<Vec3>& points, float duration,
                       Ease ease, std::function<void()> onComplete) {
    Tween* slot = nullptr;
    // The object's own running slot is preferred, then an idle one, then a new one. This keeps
    // each object to one active tween.
    for (Tween& t : tweens_)
        if (t.active && t.object.Is(&object)) slot = &t;
    if (!slot)
        for (Tween& t : tweens_)
            if (!t.active) {
                slot = &t;
                break;
            }
    if (!slot) slot = &tweens_.emplace_back();
    slot->object = Ref<GameObject>(&object);
    slot->points.assign(points.begin(), points.end());
    Measure(slot->points, slot->lengths);
    // Replacing a running tween drops its old completion call without running it.
    slot->onComplete = std::move(onComplete);
    slot->duration = duration;
    slot->elapsed = 0;
    slot->ease = ease;
    slot->active = true;
    slot->fresh = true;
    if (!slot->points.empty()) object.transform.SetPosition(slot->points.front());
}

void PathTweens::Stop(const GameObject& object) {
    for (Tween& t : tweens_)
        if (t.active && t.object.Is(&object)) {
            t.active = false;
            t.object.reset();
            t.onComplete = nullptr;
        }
}

bool PathTweens::IsRunning(const GameObject& object) const {
    for (const Tween& t : tweens_)
        if (t.active && t.object.Is(&object) && t.object) return true;
    return false;
}

size_t PathTweens::count() const {
    size_t n = 0;
    for (const Tween& t : tweens_)
        if (t.active && t.object) ++n;
    return n;
}

void PathTweens::Step(float dt) {
    for (Tween& t : tweens_) t.fresh = false;
    // Slots appended by a completion call lie past n and wait for the next step; idle slots reused
    // by one are held back by the fresh flag.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween& t = tweens_[i];  // fetched again each turn: a completion call may grow the list
        if (!t.active || t.fresh) continue;
        GameObject* o = t.object.get();
        if (!o) {
            t.active = false;
            t.object.reset();
            t.onComplete = nullptr;
            continue;
        }
        t.elapsed += dt;
        // A zero duration fails this test on its first step and goes straight to the end, so the
        // division below never sees it.
        if (t.elapsed < t.duration - kTolerance) {
            o->transform.SetPosition(Sample(t, Evaluate(t.ease, t.elapsed / t.duration)));
            continue;
        }
        if (!t.points.empty()) o->transform.SetPosition(t.points.back());
        // The call is moved out and the slot freed first, so a tween that done starts may take
        // this very slot without being cleared afterwards.
        std::function<void()> done = std::move(t.onComplete);
        t.onComplete = nullptr;
        t.active = false;
        t.object.reset();
        if (done) done();  // t may dangle from here on
    }
}

}  // namespace engine
