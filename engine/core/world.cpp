// World: object ownership and the lifecycle phases of a step.
#include "engine/core/world.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/log.h"

namespace engine {

namespace {
// A wait that ends at a threshold up to rounding has ended: 30 steps of 1/60 s are 0.5 s.
constexpr double kRoutineTolerance = kTimerTolerance;
// Stands in updateSlot_ for "not in updaters_"; no vector index can reach this value, so it cannot
// clash with a real slot.
constexpr size_t kNoSlot = SIZE_MAX;
}  // namespace

World::World(uint64_t seed) : random_(seed) {}

World::~World() {
    DestroyAll();
}

// Coroutine frames go first, while the components that own them still exist. The roots are
// gathered before any is destroyed, because OnDisable and OnDestroy run inside DestroyNow and may
// create objects, which would upset a walk over objects_. Children need no entry of their own:
// DestroyNow takes the whole subtree.
void World::DestroyAll() {
    for (auto& slot : routines_)
        if (slot.handle) slot.handle.destroy();
    routines_.clear();
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->dead_ && !o->parent_) roots.push_back(o.get());
    for (GameObject* r : roots) DestroyNow(*r);
    objects_.clear();
}

// ---------------------------------------------------------------- objects

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    o->id_ = nextId_++;
    // Taken before the move empties `o`. The object lives on the heap, so the reference holds when
    // objects_ grows.
    GameObject& ref = *o;
    objects_.push_back(std::move(o));
    if (parent) ref.SetParent(parent, false);
    return ref;
}

// Only marks and queues; the object stays whole until FlushDestroys. A delayed request leaves
// destroyRequested_ clear, so until it is due the object still updates, can be found, and can be
// destroyed sooner by another call. At engine time 10 a delay of 2 falls due at 12, in scaled
// time.
void World::Destroy(GameObject* object, float delay) {
    if (!object || object->dead_ || object->destroyRequested_) return;
    if (delay > 0) {
        delayed_.push_back({Ref<GameObject>(object), time_.time + double(delay)});
        return;
    }
    object->destroyRequested_ = true;
    ++structureRevision_;
    destroyQueue_.emplace_back(object);
}

void World::DontDestroyOnLoad(GameObject& object) {
    // DestroyNow takes whole subtrees, so a surviving object has to be a root of its own.
    if (object.parent_) object.SetParent(nullptr, true);
    object.persistent_ = true;
}

void World::RegisterPrefab(std::string name, PrefabBuilder builder) {
    // Registering a name again replaces its builder.
    prefabs_[std::move(name)] = std::move(builder);
}

bool World::HasPrefab(std::string_view name) const {
    return prefabs_.find(name) != prefabs_.end();
}

std::vector<std::string> World::PrefabNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : prefabs_) names.push_back(name);
    // The map has no order of its own; sorting gives the same list on every run.
    std::sort(names.begin(), names.end());
    return names;
}

GameObject* World::Build(std::string_view prefab, GameObject* parent, const Vec3* position,
                         const Quat* rotation) {
    auto it = prefabs_.find(prefab);
    if (it == prefabs_.end()) {
        Log::Error("no prefab named '" + std::string(prefab) + "'");
        return nullptr;
    }
    // Holds Awake back until parent and placement are set, so that Awake sees the object where it
    // will stand. The parent comes before the position and rotation because those are world
    // values, which the transform must turn into local ones under the final parent.
    BeginBuild();
    GameObject& o = it->second(*this);
    if (parent) o.SetParent(parent, false);
    if (position) o.transform.SetPosition(*position);
    if (rotation) o.transform.SetRotation(*rotation);
    EndBuild();
    return &o;
}

GameObject* World::Instantiate(std::string_view prefab, GameObject* parent) {
    return Build(prefab, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(std::string_view prefab, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
    return Build(prefab, parent, &position, &rotation);
}

void World::EndBuild() {
    // Builds nest: a builder that instantiates another prefab takes the count from 1 to 2 and back
    // to 1, and Awake runs only when the outermost build brings it to 0. A call without a matching
    // BeginBuild does nothing.
    if (building_ > 0 && --building_ == 0) AwakePending();
}

GameObject* World::Find(std::string_view name) const {
    // objects_ is in creation order, so among equal names the oldest active object wins. One
    // already marked for destruction is passed over though it still exists.
    for (const auto& o : objects_)
        if (!o->dead_ && !o->destroyRequested_ && o->name == name && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->dead_ && !o->destroyRequested_ && o->tag == tag && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->dead_ && !o->destroyRequested_ && o->tag == tag && o->activeInHierarchy())
            out.push_back(o.get());
    return out;
}

size_t World::objectCount() const {
    // Counts inactive objects and those still waiting in the destroy queue, unlike the queries
    // above.
    size_t n = 0;
    for (const auto& o : objects_)
        if (!o->dead_) ++n;
    return n;
}

// ---------------------------------------------------------------- component state

void World::OnComponentAdded(Component& c) {
    // The index lets DestroyNow clear this entry without a search; FlushDestroys renumbers it when
    // it closes the gaps.
    c.slot_ = components_.size();
    components_.push_back(&c);
    c.serial_ = nextComponentSerial_++;
    // The newest component: appending keeps the update list in creation order.
    c.updateSlot_ = updaters_.size();
    updaters_.push_back(&c);
    // Must stay the same length as updaters_, index for index. It starts at 0 and is raised by
    // UpdateEnableState after Awake.
    updateOn_.push_back(0);
    c.OnAttached();
    c.inPendingAwake_ = true;
    pendingAwake_.push_back(&c);
    awakeDue_ = true;
    ++structureRevision_;
    // Outside a build, a component added to an active object wakes before this call returns. If a
    // pass is already running, AwakePending returns at once and awakeDue_ keeps the component from
    // being forgotten.
    if (building_ == 0 && c.owner_->activeInHierarchy()) AwakePending();
}

void World::AwakeComponent(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    // Set before the call, so an Awake that leads back here cannot run twice. OnEnable comes from
    // UpdateEnableState and so follows Awake.
    c.awoken_ = true;
    c.Awake();
    UpdateEnableState(c);
}

void World::AwakePending() {
    if (awaking_) return;  // the outer pass picks up what this one would add
    // Components waiting for their object's activation are not walked again each step.
    if (!awakeDue_) return;
    // Cleared before the walk, so an Awake that activates an object whose components lie earlier
    // in the list raises it again and the next call finds them. Components added during the walk
    // land at the end, and the loop reaches them because it reads the size afresh.
    awakeDue_ = false;
    awaking_ = true;
    for (size_t i = 0; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i];
        if (c && !c->awoken_ && !c->destroyed_ && c->owner_->activeInHierarchy())
            AwakeComponent(*c);
    }
    // Removes the awoken entries and the slots DropPendingAwake emptied during the walk;
    // components on inactive objects stay for a later pass.
    std::erase_if(pendingAwake_, [](Component* c) {
        if (!c) return true;
        if (!c->awoken_ && !c->destroyed_) return false;
        c->inPendingAwake_ = false;
        return true;
    });
    stalePending_ = 0;
    awaking_ = false;
}

bool World::BySerial(const Component* a, const Component* b) {
    return a->serial_ < b->serial_;
}

void World::CollectUnawoken(GameObject& o) {
    for (const auto& c : o.components_)
        if (!c->awoken_ && !c->destroyed_) awakeScratch_.push_back(c.get());
    // An inactive child hides its whole subtree; those components wait for their own activation.
    for (GameObject* child : o.children_)
        if (child->activeInHierarchy_) CollectUnawoken(*child);
}

void World::AwakeUnder(GameObject& object) {
    // Nothing else became ready since the last full pass: only this subtree can hold
    // components to awake. They wake in creation order, as the full pass would take them.
    awakeScratch_.clear();
    CollectUnawoken(object);
    if (!awakeScratch_.empty()) {
        std::sort(awakeScratch_.begin(), awakeScratch_.end(), BySerial);
        // While this is set, an Awake that activates another object takes the other branch of
        // OnActiveChanged, so awakeScratch_ is not refilled in the middle of this loop.
        awaking_ = true;
        for (size_t i = 0; i < awakeScratch_.size(); ++i) {
            Component& c = *awakeScratch_[i];
            // Checked again because an earlier Awake in this loop may have switched the object
            // off.
            if (c.awoken_ || c.destroyed_ || !c.owner_->activeInHierarchy()) continue;
            AwakeComponent(c);
            ++stalePending_;
        }
        awaking_ = false;
        awakeScratch_.clear();
    }
    // An Awake added components or switched others on: the full pass takes those.
    if (awakeDue_) {
        AwakePending();
    } else if (stalePending_ * 2 > pendingAwake_.size()) {
        // Compacts once over half the entries are stale: with 10 entries, 5 stale ones are left
        // alone and 6 trigger the sweep. The cost is thus spread over many activations.
        std::erase_if(pendingAwake_, [](Component* c) {
            if (!c) return true;
            if (!c->awoken_ && !c->destroyed_) return false;
            c->inPendingAwake_ = false;
            return true;
        });
        stalePending_ = 0;
    }
}

void World::UpdateEnableState(Component& c) {
    const bool want = c.awoken_ && !c.destroyed_ && !c.owner_->dead_ && c.isActiveAndEnabled();
    if (want == c.enabledState_) return;
    // The state, flag and lists are all updated before the callback, so an OnEnable or OnDisable
    // that toggles the component again compares with the new state and finds the lists in order.
    c.enabledState_ = want;
    ++structureRevision_;
    if (c.updateSlot_ != kNoSlot) updateOn_[c.updateSlot_] = want ? 1 : 0;
    // Queued on enabling until Start has run once; later switches send only OnEnable and
    // OnDisable.
    if (want && !c.started_) QueueStart(c);
    if (c.wantsFrames_) ListForFrames(c, want);
    if (want)
        c.OnEnable();
    else
        c.OnDisable();
}

void World::UpdateEnableStateUnder(GameObject& o) {
    // Walked by index because the callbacks may add components or children, which can move the
    // vectors' storage.
    for (size_t i = 0; i < o.components_.size(); ++i) UpdateEnableState(*o.components_[i]);
    for (size_t i = 0; i < o.children_.size(); ++i) UpdateEnableStateUnder(*o.children_[i]);
}

void World::OnActiveChanged(GameObject& object) {
    ++structureRevision_;
    if (object.activeInHierarchy()) {
        // The short path is valid only when nothing else waits to awake; otherwise waking this
        // subtree alone would put it ahead of older components.
        if (building_ == 0 && !awaking_ && !awakeDue_) {
            AwakeUnder(object);
        } else {
            awakeDue_ = true;
            if (building_ == 0) AwakePending();
        }
    } else {
        // Switching off ends the routines for good: they are marked dead, and activating the
        // object again does not resume them.
        StopRoutinesUnder(object);
    }
    // Components awoken just above already have the wanted state and are skipped; this reaches
    // those that had awoken earlier.
    UpdateEnableStateUnder(object);
}

void World::OnParentChanged(GameObject& /*object*/) {
    ++structureRevision_;
}

void World::OnEnabledChanged(Component& c) {
    UpdateEnableState(c);
}

// ---------------------------------------------------------------- phases

void World::QueueStart(Component& c) {
    if (c.startQueued_) return;
    c.startQueued_ = true;
    startReady_.push_back(&c);
}

void World::StartPending() {
    // Only components switched on since the last pass can start, so those waiting for
    // activation or enabling are not walked. They start in creation order; one that becomes
    // ready during the pass starts in it when it comes later in that order, as a walk over
    // every waiting component would meet it, and at the next step otherwise.
    if (startReady_.empty()) return;
    startBatch_.swap(startReady_);
    std::sort(startBatch_.begin(), startBatch_.end(), BySerial);
    // Serials begin at 1, so 0 lies before every component.
    uint64_t last = 0;
    size_t i = 0;
    while (true) {
        if (!startReady_.empty()) {
            const size_t from = startBatch_.size();
            size_t keep = 0;
            // Example: the batch holds serials 3 and 7, and the Start of 3 switches on 5 and 2.
            // Serial 5 is past 3, so it joins the batch and starts before 7; serial 2 stays in
            // startReady_ for the next call.
            for (Component* c : startReady_) {
                if (c->serial_ > last)
                    startBatch_.push_back(c);
                else
                    startReady_[keep++] = c;
            }
            startReady_.resize(keep);
            // Sorts only from i on: entries before it have been handled and must keep their
            // places.
            if (startBatch_.size() > from)
                std::sort(startBatch_.begin() + std::ptrdiff_t(i), startBatch_.end(), BySerial);
        }
        if (i >= startBatch_.size()) break;
        Component* c = startBatch_[i++];
        last = c->serial_;
        // Cleared before the checks, so a component skipped here because it was switched off again
        // can be queued by its next enabling.
        c->startQueued_ = false;
        if (c->started_ || c->destroyed_ || !c->awoken_) continue;
        if (c->owner_->destroyRequested_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
    startBatch_.clear();
}

void World::DropUpdater(Component& c) {
    if (c.updateSlot_ == kNoSlot) return;
    // Emptied rather than erased: the slots of other components and the index of a running
    // UpdateAll stay valid. FlushDestroys closes the holes later.
    updaters_[c.updateSlot_] = nullptr;
    updateOn_[c.updateSlot_] = 0;
    c.updateSlot_ = kNoSlot;
    ++updaterHoles_;
}

void World::ListForFrames(Component& c, bool on) {
    if (on) {
        c.frameSlot_ = frameList_.size();
        frameList_.push_back(&c);
        return;
    }
    // Removes in constant time by moving the last entry into the gap: taking slot 1 out of four
    // entries moves slot 3 to 1. This is why the list has no order.
    Component* last = frameList_.back();
    frameList_[c.frameSlot_] = last;
    last->frameSlot_ = c.frameSlot_;
    frameList_.pop_back();
}

void World::FrameAll() {
    // An OnFrame that switches components on or off edits the list: index afresh.
    for (size_t i = 0; i < frameList_.size(); ++i) {
        Component* c = frameList_[i];
        // A component is listed from its enabling, which may come before its Start; it gets no
        // frames until then.
        if (c->started_) c->OnFrame();
    }
}

void World::UpdateAll() {
    // In creation order. An Update may switch objects on or off, which flips their flags: one
    // switched on further along still updates in this step and none is visited twice. Those
    // made during this pass are not started yet and wait for the next step.
    updating_ = true;
    for (size_t i = 0; i < updaters_.size(); ++i) {
        if (!updateOn_[i]) continue;
        Component* c = updaters_[i];
        if (!c->started_ || !c->enabled_ || c->owner_->destroyRequested_) continue;
        if (!c->owner_->activeInHierarchy_) continue;
        c->Update();
        if (c->noUpdate_) DropUpdater(*c);  // the default Update: never visit it again
    }
    // While the flag is set FlushDestroys does not compact updaters_, which would shift entries
    // under the loop's index.
    updating_ = false;
}

void World::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (!owner.owner_->activeInHierarchy() || owner.destroyed_) {
        h.destroy();
        return;
    }
    // Must be set before the first resume, because WaitSeconds reads the clock through it: a 0.5 s
    // wait begun at time 2 gives wakeAt 2.5. The routine then runs at once up to its first wait,
    // and one that finishes without waiting gets no slot.
    h.promise().now = &time_.time;
    h.resume();
    if (h.done()) {
        h.destroy();
        return;
    }
    routines_.push_back({Ref<Component>(&owner), h, false});
}

void World::StopRoutines(const Component& owner) {
    // Only marks the slots. The caller may be the routine itself, and a coroutine frame must not
    // be destroyed while it runs; RunRoutines frees it after its loop.
    for (auto& slot : routines_)
        if (slot.owner.Is(&owner)) slot.dead = true;
}

void World::StopRoutinesUnder(const GameObject& object) {
    for (auto& slot : routines_) {
        Component* c = slot.owner.get();
        if (c && (c->owner_ == &object || c->owner_->IsChildOf(object))) slot.dead = true;
    }
}

size_t World::routineCount() const {
    size_t n = 0;
    for (const auto& slot : routines_)
        if (!slot.dead) ++n;
    return n;
}

void World::RunRoutines() {
    // Fixed at the start, so routines begun during this pass are first resumed in the next one.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].dead) continue;
        Component* c = routines_[i].owner.get();
        if (!c || c->destroyed_ || !c->owner_->activeInHierarchy()) {
            routines_[i].dead = true;
            continue;
        }
        Routine::Handle h = routines_[i].handle;
        auto& p = h.promise();
        // With wakeAt 2.5, a clock at 2.4999995 already resumes the routine, since rounding may
        // leave the sum of the steps just short.
        if (!p.waitStep && time_.time < p.wakeAt - kRoutineTolerance) continue;
        p.waitStep = false;
        h.resume();  // may start routines: routines_ can grow, so index again afterwards
        if (h.done()) routines_[i].dead = true;
    }
    // The sweep comes after the loop so that no slot moves while indexes are in use.
    auto dead = std::remove_if(routines_.begin(), routines_.end(), [](RoutineSlot& s) {
        if (!s.dead) return false;
        if (s.handle) s.handle.destroy();
        s.handle = {};
        return true;
    });
    routines_.erase(dead, routines_.end());
}

void World::FlushDestroys() {
    // Due delayed requests are moved to the queue first, so they are carried out in this same
    // call. Entries whose target has died by other means have a null Ref and are dropped as well.
    for (auto& d : delayed_) {
        GameObject* o = d.object.get();
        if (o && !o->dead_ && time_.time >= d.due - kRoutineTolerance) {
            Destroy(o);
            d.object.reset();
        }
    }
    std::erase_if(delayed_, [](const Delayed& d) { return !d.object; });

    // Read by index with a live size: an OnDestroy that destroys further objects appends to the
    // queue, and they go in this call too.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        GameObject* o = destroyQueue_[i].get();
        if (o && !o->dead_) DestroyNow(*o);
    }
    destroyQueue_.clear();

    if (componentsDirty_) {
        std::erase(components_, nullptr);
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
        componentsDirty_ = false;
    }

    // Amortised: the holes left by destroyed and update-less components go once they are half.
    if (!updating_ && updaterHoles_ * 2 > updaters_.size()) {
        size_t keep = 0;
        for (size_t i = 0; i < updaters_.size(); ++i) {
            Component* c = updaters_[i];
            if (!c) continue;
            c->updateSlot_ = keep;
            updaters_[keep] = c;
            updateOn_[keep] = updateOn_[i];
            ++keep;
        }
        updaters_.resize(keep);
        updateOn_.resize(keep);
        updaterHoles_ = 0;
    }

    if (objectsDirty_) {
        // Only here is the memory of dead objects freed; until then they stay in objects_ with
        // dead_ set, which the walks over it test.
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->dead_; });
        objectsDirty_ = false;
    }
}

void World::CollectDoomed(GameObject& object, std::vector<GameObject*>& out) {
    // Parents come before their children, and so receive OnDisable and OnDestroy first.
    out.push_back(&object);
    for (GameObject* c : object.children_) CollectDoomed(*c, out);
}

void World::DestroyNow(GameObject& object) {
    if (object.dead_) return;
    std::vector<GameObject*> doomed;
    // Borrows the scratch vector's storage. A nested DestroyNow from a callback finds an empty
    // vector there instead of overwriting this list.
    doomed.swap(doomedScratch_);
    doomed.clear();
    CollectDoomed(object, doomed);
    // The whole subtree is marked before any callback, so queries made from one skip it and
    // Destroy on any part of it does nothing.
    for (GameObject* o : doomed) o->destroyRequested_ = true;
    for (GameObject* o : doomed) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.enabledState_) {
                c.enabledState_ = false;
                if (c.updateSlot_ != kNoSlot) updateOn_[c.updateSlot_] = 0;
                if (c.wantsFrames_) ListForFrames(c, false);
                c.OnDisable();
            }
            // A component that never awoke gets no OnDestroy.
            if (c.awoken_) c.OnDestroy();
        }
    }
    // Only the link from the subtree's top to the outside needs cutting; the links inside go with
    // the objects.
    if (object.parent_) {
        auto& sib = object.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &object), sib.end());
        object.parent_ = nullptr;
    }
    DropPendingAwake(doomed);
    // A second loop, so that every OnDisable and OnDestroy above ran while all components of the
    // subtree still existed.
    for (GameObject* o : doomed) {
        for (auto& c : o->components_) {
            c->OnDetached();
            c->destroyed_ = true;
            if (c->slot_ < components_.size() && components_[c->slot_] == c.get())
                components_[c->slot_] = nullptr;
            DropUpdater(*c);
            if (c->startQueued_) std::erase(startReady_, c.get());
        }
        o->components_.clear();  // deletes them; their Refs go null
        o->dead_ = true;
        // The object's memory lasts until FlushDestroys, so its Refs are made null here by hand.
        o->life()->alive = false;
    }
    componentsDirty_ = true;
    objectsDirty_ = true;
    ++structureRevision_;
    doomed.swap(doomedScratch_);
}

void World::DropPendingAwake(const std::vector<GameObject*>& doomed) {
    // One walk of the pending list for the whole subtree, before anything is deleted; the
    // doomed entries are told apart by their cleared flag.
    bool listed = false;
    for (GameObject* o : doomed)
        for (auto& c : o->components_)
            if (c->inPendingAwake_) {
                c->inPendingAwake_ = false;
                listed = true;
            }
    if (!listed || awaking_) {
        if (listed) {
            // The full pass is walking the list: leave the slots, emptied.
            for (Component*& c : pendingAwake_)
                if (c && !c->inPendingAwake_) c = nullptr;
        }
        return;
    }
    std::erase_if(pendingAwake_, [](const Component* c) { return !c || !c->inPendingAwake_; });
    // Some of the entries just removed may have been stale ones; the cap keeps the count within
    // the list's size.
    stalePending_ = std::min(stalePending_, pendingAwake_.size());
}

void World::DestroyNonPersistent() {
    // A persistent object under a doomed parent moves to the top level and lives on.
    for (auto& o : objects_)
        if (!o->dead_ && o->persistent_ && o->parent_ && !o->parent_->root().persistent_)
            o->SetParent(nullptr, true);
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->dead_ && !o->parent_ && !o->persistent_) roots.push_back(o.get());
    for (GameObject* r : roots) DestroyNow(*r);
    // Frees the dead objects and compacts the lists before the next scene is built, and carries
    // out requests queued by the callbacks.
    FlushDestroys();
}

void World::SendSceneLoaded(std::string_view scene) {
    // Components added by a handler are not told of this scene. Destroyed ones leave a null slot
    // instead of shifting the rest, hence the null test below.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->awoken_ && !c->destroyed_) c->OnSceneLoaded(scene);
    }
}

void World::SendApplicationQuit() {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->awoken_ && !c->destroyed_) c->OnApplicationQuit();
    }
}

}  // namespace engine
