// World: owns every GameObject, runs the lifecycle phases, and holds the engine's clock,
// random generator, prefabs and the services of the layers above (physics, UI, ...).
// The step's order lives in the runtime; it calls the phases below in turn.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

class World {
  public:
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects ----
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Destroys at the end of this step, or `delay` engine seconds later. Repeating it, or
    // destroying an object that is already gone, is harmless.
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(const Ref<GameObject>& object, float delay = 0) { Destroy(object.get(), delay); }
    // The object (moved to the top level if needed) survives scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // ---- prefabs: named builders ----
    using PrefabBuilder = std::function<GameObject&(World&)>;
    void RegisterPrefab(std::string name, PrefabBuilder builder);
    bool HasPrefab(std::string_view name) const;
    // Every registered prefab's name, sorted.
    std::vector<std::string> PrefabNames() const;
    // Builds a copy of the template, places it, then runs Awake on what was built.
    // Null (and a log line) when no prefab has that name.
    GameObject* Instantiate(std::string_view prefab, GameObject* parent = nullptr);
    GameObject* Instantiate(std::string_view prefab, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);

    // Between BeginBuild and EndBuild, Awake is held back; EndBuild runs it in creation order.
    void BeginBuild() { ++building_; }
    void EndBuild();

    // ---- queries (active objects only) ----
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // Any loaded object, persistent ones included; enabled or not.
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t objectCount() const;

    // ---- time, random, quality ----
    EngineTime& time() { return time_; }
    const EngineTime& time() const { return time_; }
    Random& random() { return random_; }
    int qualityLevel() const { return quality_; }
    void SetQualityLevel(int level) { quality_ = level < 0 ? 0 : (level > 5 ? 5 : level); }

    // ---- scene name ----
    const std::string& activeScene() const { return activeScene_; }
    void SetActiveScene(std::string name) { activeScene_ = std::move(name); }

    // ---- services: one instance per type, owned elsewhere ----
    template <class T>
    void SetService(T* service) {
        services_[std::type_index(typeid(T))] = service;
    }
    template <class T>
    T* Get() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // ---- phases of one step, called by the runtime ----
    void AwakePending();
    void StartPending();
    void UpdateAll();
    void RunRoutines();
    // Before a frame is drawn: OnFrame of every active and enabled component that wants it.
    void FrameAll();
    void FlushDestroys();
    // Teardown: ends every routine and destroys every object, at once.
    void DestroyAll();
    // Scene change: destroys every object that does not survive scene loads, at once.
    void DestroyNonPersistent();
    void SendSceneLoaded(std::string_view scene);
    void SendApplicationQuit();

    // ---- used by Component and GameObject ----
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    void StopRoutinesUnder(const GameObject& object);
    size_t routineCount() const;
    void OnActiveChanged(GameObject& object);
    void OnParentChanged(GameObject& object);
    void OnEnabledChanged(Component& component);
    void OnComponentAdded(Component& component);

    // Bumped by every change of the tree's shape: an object activated, switched off,
    // re-parented or destroyed, a component added, enabled or disabled. Caches built from
    // the tree (the UI layout) compare it to know when to rebuild.
    uint64_t structureRevision() const { return structureRevision_; }

  private:
    struct RoutineSlot {
        Ref<Component> owner;
        Routine::Handle handle;
        bool dead = false;
    };
    struct Delayed {
        Ref<GameObject> object;
        double due;
    };

    GameObject* Build(std::string_view prefab, GameObject* parent, const Vec3* position,
                      const Quat* rotation);
    void AwakeComponent(Component& c);
    void UpdateEnableState(Component& c);
    void UpdateEnableStateUnder(GameObject& o);
    static bool BySerial(const Component* a, const Component* b);
    void DropUpdater(Component& c);
    void ListForFrames(Component& c, bool on);
    void AwakeUnder(GameObject& object);
    void CollectUnawoken(GameObject& object);
    void QueueStart(Component& c);
    void DropPendingAwake(const std::vector<GameObject*>& doomed);
    void Resume(RoutineSlot& slot);
    void DestroyNow(GameObject& object);
    void CollectDoomed(GameObject& object, std::vector<GameObject*>& out);

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<Component*> components_;                // creation order; null once destroyed
    // Every component by creation order, less those whose Update is the default (null once
    // found out or destroyed; compacted now and then), and beside it whether it is active and
    // enabled (OnEnable sent): switching one on or off is a flag, not an insertion.
    std::vector<Component*> updaters_;
    std::vector<uint8_t> updateOn_;
    std::vector<Component*> frameList_;  // active and enabled, wanting frames; no order
    size_t updaterHoles_ = 0;
    bool updating_ = false;
    // Not awoken yet, in creation order; entries awoken since by their object's activation
    // stay until the next full pass (stalePending_ counts them).
    std::vector<Component*> pendingAwake_;
    size_t stalePending_ = 0;
    std::vector<Component*> awakeScratch_;
    // Switched on since the last StartPending and not started: only these may start.
    std::vector<Component*> startReady_;
    std::vector<Component*> startBatch_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<GameObject*> doomedScratch_;
    std::vector<Delayed> delayed_;
    std::vector<RoutineSlot> routines_;
    // Looked up by string_view without building a string: a copy of a template allocates
    // only what its builder creates.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, PrefabBuilder, NameHash, std::equal_to<>> prefabs_;
    std::unordered_map<std::type_index, void*> services_;
    EngineTime time_;
    Random random_;
    std::string activeScene_;
    uint64_t nextId_ = 1;
    int building_ = 0;
    int quality_ = 3;
    bool componentsDirty_ = false;
    uint64_t nextComponentSerial_ = 1;
    // Something may have become ready to awake or start since the lists were last walked.
    bool awakeDue_ = false;
    uint64_t structureRevision_ = 0;
    bool objectsDirty_ = false;
    bool awaking_ = false;
};

template <class T>
T* World::FindObjectOfType() const {
    for (const auto& o : objects_) {
        if (o->destroyRequested_ || !o->activeInHierarchy()) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (o->destroyRequested_ || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components_)
            if (auto* t = AsComponent<T>(c.get())) out.push_back(t);
    }
    return out;
}

}  // namespace engine
