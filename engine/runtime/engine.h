// Engine: the world and every layer's service, scenes by name, and the one fixed step.
//
// Order of one step (1/60 s of engine time, times the engine's own time scale):
//   0. engine time advances;
//   1. input of this step: each pointer press and each release reaches exactly one step;
//      the UI takes it first, and the world sees it only when no input-taking widget did;
//      then the step hooks (service callbacks are delivered here, on the main thread);
//   2. Awake of what is pending, then Start of components that have not started;
//   3. Update of every active component, in creation order;
//   4. trigger contacts;
//   5. timed routines that are due, then animators, tweens, particles and sound timers;
//   6. deferred destroys, then a requested scene load (builder, Awake, scene-loaded hooks);
//   7. (window only) the backend renders.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/runtime/input.h"
#include "engine/runtime/platform.h"

namespace engine {

class PhysicsWorld;
class UiSystem;
class RenderSystem;
class AudioSystem;

class Engine {
  public:
    using SceneBuilder = std::function<void(Engine&)>;
    using SceneHook = std::function<void(std::string_view scene)>;

    explicit Engine(Platform& platform, uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& world() { return *world_; }
    PhysicsWorld& physics() { return *physics_; }
    UiSystem& ui() { return *ui_; }
    RenderSystem& render() { return *render_; }
    AudioSystem& audio() { return *audio_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Platform& platform() { return platform_; }

    // The engine a component's world belongs to.
    static Engine* Of(const World& world) { return world.Get<Engine>(); }

    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Every registered scene's name, sorted.
    std::vector<std::string> SceneNames() const;
    // Deferred to the end of the step; an unknown name is logged and ignored.
    void LoadScene(std::string_view name);
    // Loads at once, outside a step: the start-up scene.
    void LoadSceneNow(std::string_view name);
    bool sceneLoadPending() const { return pendingScene_.has_value(); }

    // Runs after each scene's builder and Awake calls, before its first step.
    void AddSceneLoadedHook(SceneHook hook) { sceneLoadedHooks_.push_back(std::move(hook)); }
    // Runs in phase 1 of every step, after input.
    void AddStepHook(std::function<void()> hook) { stepHooks_.push_back(std::move(hook)); }
    // Runs at the start of every scene load, before the old scene is torn down.
    void AddSceneLoadingHook(SceneHook hook) { sceneLoadingHooks_.push_back(std::move(hook)); }
    // Sees every input event as a step applies it (recording a replay).
    void AddInputHook(std::function<void(const InputEvent&)> hook) {
        inputHooks_.push_back(std::move(hook));
    }
    // While set, a step takes its pointer and key events from `source` (called until it
    // returns false) instead of the platform, whose quit and resize events still apply.
    void SetInputSource(std::function<bool(InputEvent&)> source) {
        inputSource_ = std::move(source);
    }
    // Runs on quit, after every component's OnApplicationQuit (a bounded wait for a cloud write).
    void AddQuitHook(std::function<void()> hook) { quitHooks_.push_back(std::move(hook)); }

    void Step();
    void RunSteps(int steps);
    // Steps until `seconds` of unscaled step time have passed.
    void RunSeconds(double seconds);

    // Sends the quit hooks once and asks the platform to end.
    void Quit();
    bool quitting() const { return quitSent_; }
    // What quitting saves, without quitting: every component's OnApplicationQuit. For a page,
    // which the browser may end unannounced once it is hidden; play goes on when it shows.
    void RunQuitSave();

  private:
    void ReadInput();
    void Apply(const InputEvent& ev);
    // A focus key for the interface; false leaves the key to the scene.
    bool FocusKey(Key key);
    // Enter on the focused target: a press and a release at its point, as a tap makes.
    void TapAt(Vec2 at);
    void DoLoadScene(const std::string& name);

    Platform& platform_;
    // Torn down in ~Engine: objects, then services, then the world.
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<World> world_;
    Input input_;
    std::optional<InputEvent> carry_;  // a second press or release waits for the next step
    std::unordered_map<std::string, SceneBuilder> scenes_;
    std::optional<std::string> pendingScene_;
    std::vector<SceneHook> sceneLoadedHooks_;
    std::vector<SceneHook> sceneLoadingHooks_;
    std::vector<std::function<void(const InputEvent&)>> inputHooks_;
    std::function<bool(InputEvent&)> inputSource_;
    std::vector<std::function<void()>> stepHooks_;
    std::vector<std::function<void()>> quitHooks_;
    bool quitSent_ = false;
};

}  // namespace engine
