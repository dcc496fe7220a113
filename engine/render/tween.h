// Path tweens: move objects along polylines over engine time, with easing and a completion call.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

enum class Ease { Linear, InOutSine };

// Eased progress for t in 0..1 (clamped). InOutSine is 0.5 - 0.5 cos(pi t).
float Evaluate(Ease ease, float t);

// Point at a fraction (0..1) of the polyline's arc length; the origin for an empty polyline.
Vec3 PointAlong(const std::vector<Vec3>& points, float fraction);

// The running tweens of one world; owned by the render system, which steps them.
class PathTweens {
  public:
    // Places the object at the first point and moves it to the last over `duration` engine
    // seconds. Replaces the object's running tween. The points are copied.
    void Start(GameObject& object, const std::vector<Vec3>& points, float duration, Ease ease,
               std::function<void()> onComplete);
    void Stop(const GameObject& object);
    bool IsRunning(const GameObject& object) const;
    size_t count() const;

    // Advances every tween started before this call. On completion the object sits exactly on
    // the last point, then onComplete runs (it may start a new tween, on this object too).
    // A tween whose object is gone ends without its call.
    void Step(float dt);

  private:
    struct Tween {
        Ref<GameObject> object;
        std::vector<Vec3> points;
        std::vector<float> lengths;  // cumulative arc length at each point
        std::function<void()> onComplete;
        float duration = 0;
        float elapsed = 0;
        Ease ease = Ease::Linear;
        bool active = false;
        bool fresh = false;  // started during this Step: waits for the next one
    };
    Vec3 Sample(const Tween& t, float fraction) const;

    std::vector<Tween> tweens_;  // slots are reused, so restarting a loop does not allocate
};

}  // namespace engine
