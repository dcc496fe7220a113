// MissionPool: free lists per template, and the copies given back after a delay.
#include "game/mission/mission_pool.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

// Hands out copies by template name, reusing a free one where it can and creating one otherwise.
// The PoolTicket added to each new copy ties it to its Kind and tells Release whether the object
// belongs to the pool and is still out. An immediate give-back goes straight to PutBack, while a
// delayed one waits in pending_ until Update finds it due.
MissionPool* MissionPool::Instance = nullptr;

namespace {
// Marks a copy as the pool's, with its template and whether it is out.
class PoolTicket : public engine::Component {
  public:
    // An index into kinds_, not a pointer: the vector may move its elements as it grows, but
    // entries are never removed or reordered.
    int kind = 0;
    bool inUse = false;
    bool releasing = false;  // a delayed give-back is waiting
};

// A wait that ends at its threshold up to rounding has ended, as for the engine's own delays.
constexpr double kTolerance = engine::kTimerTolerance;
}  // namespace

void MissionPool::Awake() {
    Instance = this;
    kinds_.reserve(8);
    pending_.reserve(64);
}

void MissionPool::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

const MissionPool::Kind* MissionPool::Find(std::string_view prefab) const {
    for (const Kind& k : kinds_)
        if (k.prefab == prefab) return &k;
    return nullptr;
}

engine::GameObject* MissionPool::Take(std::string_view prefab, const engine::Vec3& position,
                                      const engine::Quat& rotation) {
    Kind* kind = const_cast<Kind*>(Find(prefab));
    while (kind && !kind->free.empty()) {
        engine::GameObject* copy = kind->free.back().get();
        kind->free.pop_back();
        if (!copy || copy->destroyRequested()) continue;  // destroyed elsewhere
        copy->GetComponent<PoolTicket>()->inUse = true;
        // Placed before it is switched on, so whatever reacts to the activation already sees the
        // new position.
        copy->transform.SetPositionAndRotation(position, rotation);
        copy->SetActive(true);
        return copy;
    }
    engine::GameObject* copy = world().Instantiate(prefab, position, rotation);
    if (!copy) return nullptr;
    // A new kind is entered only once a copy exists, so an unknown template name leaves no entry
    // behind.
    if (!kind) {
        kinds_.push_back({std::string(prefab), {}, 0});
        kind = &kinds_.back();
    }
    ++kind->made;
    auto& ticket = copy->AddComponent<PoolTicket>();
    ticket.kind = int(kind - kinds_.data());
    ticket.inUse = true;
    return copy;
}

void MissionPool::Release(engine::GameObject* copy, float delay) {
    if (!copy) return;
    auto* ticket = copy->GetComponent<PoolTicket>();
    if (!ticket) {
        world().Destroy(copy, delay);
        return;
    }
    // While a delayed give-back waits, a further call changes nothing, even one with no delay.
    if (!ticket->inUse || ticket->releasing) return;
    if (delay > 0) {
        ticket->releasing = true;
        pending_.push_back({engine::Ref<engine::GameObject>(copy), world().time().time + delay});
        return;
    }
    PutBack(*copy);
}

void MissionPool::PutBack(engine::GameObject& copy) {
    auto* ticket = copy.GetComponent<PoolTicket>();
    // The flags are cleared before the switch-off, so a Release called in the course of it returns
    // early and the copy cannot enter the free list twice.
    ticket->inUse = false;
    ticket->releasing = false;
    copy.SetActive(false);
    kinds_[size_t(ticket->kind)].free.emplace_back(&copy);
}

void MissionPool::Update() {
    if (pending_.empty()) return;
    const double now = world().time().time;
    for (Pending& p : pending_) {
        engine::GameObject* copy = p.copy.get();
        if (copy && now >= p.due - kTolerance) {
            PutBack(*copy);
            p.copy.reset();
        }
    }
    // Drops the entries reset above, and also those whose copy was destroyed during its wait.
    std::erase_if(pending_, [](const Pending& p) { return !p.copy; });
}

int MissionPool::made(std::string_view prefab) const {
    const Kind* k = Find(prefab);
    return k ? k->made : 0;
}

int MissionPool::inUse(std::string_view prefab) const {
    const Kind* k = Find(prefab);
    // A copy waiting for its delayed give-back still counts as out, since it joins the free list
    // only in PutBack.
    return k ? k->made - int(k->free.size()) : 0;
}
