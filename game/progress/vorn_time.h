// VornTime: the game clock. Game logic reads it instead of the engine's time, so a pause
// (time scale 0) or a speed-up (2, 4) of the mission acts on everything that plays.
#pragma once

#include "engine/core/time.h"

class VornTime {
  public:
    // Advances the clock by the exact step times both time scales. Only the tower calls it,
    // once per step.
    static void updatetime();
    // Running time in seconds, kept in double so it neither drifts nor stops after days.
    static double Time() { return time_; }
    // The engine's frame time times TimeScale, computed on each call.
    static float DeltaTime();
    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale; }

    // The engine clock whose frame time the game clock scales; set by the tower.
    static void Bind(const engine::EngineTime* engineTime) { engineTime_ = engineTime; }
    // A new run: time 0, scale 0 (the tower's start-up sets it to 1).
    static void Reset();

  private:
    static inline double time_ = 0;
    static inline float timeScale_ = 0;
    static inline const engine::EngineTime* engineTime_ = nullptr;
};

// The game's timers use the engine's tolerance.
using engine::kTimerTolerance;
using engine::TimerPast;
