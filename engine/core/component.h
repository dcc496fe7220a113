// Component: the unit of game behaviour, attached to a GameObject.
//
// Lifecycle, in order:
//   Awake       once, when the object is created or copied while active (inside a scene or
//               prefab build: for every built component when the build ends, in creation
//               order; otherwise at once in AddComponent); later if it was created inactive,
//               when it first becomes active.
//   OnEnable    after Awake, and whenever the component becomes active-and-enabled again.
//   Start       once, before the first Update, at the start of the next step.
//   Update      every step while active and enabled.
//   OnTriggerEnter  when a trigger contact begins (after Update).
//   OnDisable   when it stops being active-and-enabled.
//   OnDestroy   once, when its object is destroyed (only if it was awoken).
// OnSceneLoaded runs on every awoken component after a scene's builder and Awake calls,
// before the first step in the new scene. OnApplicationQuit runs once when the game quits.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;  // defined by the physics layer
class Routine;
class BindingList;

class Component : public Object {
  public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    template <class T>
    T* GetComponent() const;

    // Kinds the engine's layers tell apart without RTTI, set by a layer's base classes in
    // their constructors: bits 0-7 ui, 8-15 render, 16-23 physics, 24-31 audio.
    uint32_t engineKinds() const { return kinds_; }

    // Starts a timed routine owned by this component: it runs at once until its first wait,
    // resumes after the per-frame steps of the step its wait ends in, and ends when this
    // object is switched off or destroyed.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The default marks the component as having no per-step work: the world stops visiting it.
    virtual void Update() { noUpdate_ = true; }
    // Once before each drawn frame, while active and enabled, for components that called
    // WantFrames(): work that only shows. Never called headless.
    virtual void OnFrame() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnSceneLoaded(std::string_view /*scene*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnMessage(std::string_view /*message*/) {}
    // Reports the fields a scene binds on this component (engine/core/binding_list.h), for
    // the test that checks every built scene; the game never calls it.
    virtual void ListBindings(BindingList& /*out*/) const {}

  protected:
    // Engine-internal: a layer's component registers itself with its layer's service here.
    virtual void OnAttached() {}
    virtual void OnDetached() {}
    void AddEngineKinds(uint32_t bits) { kinds_ |= bits; }
    // In the constructor: OnFrame is called before each drawn frame.
    void WantFrames() { wantsFrames_ = true; }

  private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // last OnEnable/OnDisable sent
    bool destroyed_ = false;
    bool noUpdate_ = false;        // its Update is the default one
    bool inPendingAwake_ = false;  // listed in the world's pending-awake list
    bool startQueued_ = false;     // listed among those that may start at the next step
    bool wantsFrames_ = false;
    uint32_t kinds_ = 0;
    size_t slot_ = 0;        // index in the world's component list
    size_t frameSlot_ = 0;   // index in the world's frame list while active and enabled
    size_t updateSlot_ = 0;  // index in the world's update list; SIZE_MAX once dropped
    uint64_t serial_ = 0;    // creation order, unique in its world
};

}  // namespace engine
