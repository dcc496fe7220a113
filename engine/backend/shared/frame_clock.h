// Fixed-step pacing of the window loop: how many 1/60 s steps each displayed frame runs.
#pragma once

namespace engine {

// Real time is read once per displayed frame and owed steps accumulate. A frame that comes
// within half a millisecond of a whole number of steps counts as exactly that many, so a
// 60 Hz display with a little timer jitter runs one step every frame instead of 0, 2, 1...
// When the machine falls behind, a frame runs at most kMaxSteps and the rest is dropped:
// the game slows down rather than spiralling into ever longer frames.
class FrameClock {
  public:
    static constexpr int kMaxSteps = 8;
    static constexpr double kSnap = 0.0005;  // seconds

    explicit FrameClock(double realTime) : last_(realTime) {}

    // Steps owed at real time `now` (seconds, from the platform's clock).
    int Advance(double now);
    // Seconds owed towards the next step.
    double owed() const { return owed_; }

  private:
    double last_;
    double owed_ = 0;
};

}  // namespace engine
