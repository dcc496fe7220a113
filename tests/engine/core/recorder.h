// A component that appends each lifecycle call to a shared list, for order tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/engine/core/step_world.h"

namespace enginetest {

// Entries read "name.Call", such as "a.Awake". The list is held by reference and must outlive the
// component, whose OnDisable and OnDestroy may still append while the world is torn down.
struct Recorder : engine::Component {
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void OnSceneLoaded(std::string_view scene) override { Add("Loaded:" + std::string(scene)); }
    // The object's name is read at the time of the call, not when the component is added.
    void Add(const std::string& what) { log_.push_back(gameObject().name + "." + what); }
    std::vector<std::string>& log_;
};

}  // namespace enginetest
