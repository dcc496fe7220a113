// Animator: named timed states that drive an object (a label's zoom), ticked by the UI system.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class GameObject;

class Animator : public Component {
  public:
    // Called with the state's progress: 0 when it (re)starts, then every tick up to 1.
    using Apply = std::function<void(GameObject&, float normalizedTime)>;

    // Registers or replaces a state. A duration of 0 or less jumps straight to the end.
    void AddState(std::string name, float duration, Apply apply);
    bool HasState(std::string_view name) const;

    // Restarts the state from its beginning, even when it is already playing, and applies
    // time 0 at once. An unknown name logs a warning and changes nothing.
    void Play(std::string_view state);
    // Advances the current state by dt engine seconds; it holds at its end.
    void Tick(float dt);

    std::string_view currentState() const;  // empty before the first Play
    float normalizedTime() const;           // 0..1
    bool playing() const { return current_ >= 0 && !finished_; }
    int playCount(std::string_view state) const;  // Play calls so far

  protected:
    void OnAttached() override;
    void OnDetached() override;

  private:
    struct State {
        std::string name;
        float duration;
        Apply apply;
        int plays = 0;
    };
    int Find(std::string_view name) const;
    void ApplyCurrent();

    std::vector<State> states_;
    int current_ = -1;
    double elapsed_ = 0;  // engine seconds since the last Play
    bool finished_ = false;
};

// Adds the state "Zoom": the object's x/y scale grows linearly to peakScale at half time
// and comes back to exactly 1 at the end.
void AddZoomState(Animator& animator, float duration = 0.5f, float peakScale = 1.5f);

}  // namespace engine
