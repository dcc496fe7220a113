// PhysicsWorld: registration, the snapshot of places, queries and trigger contacts.
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// The range test comes before the shift, so a layer below 0 or above 31 is in no mask and never
// reaches the shift as a count. Layer 3 matches a mask whose value is 8, since 8 >> 3 leaves bit 0
// set.
bool InMask(int layer, LayerMask mask) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

// Orders pairs by first id, then second: (2, 9) comes before (3, 4). Step sorts with this and
// walks both contact lists with it, so the two uses must keep the same order.
bool ByIds(uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) {
    return a1 != a2 ? a1 < a2 : b1 < b2;
}

}  // namespace

// Colliders already on objects are taken in here, in the order the world lists them, which settles
// their ids.
PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    world_.SetService<PhysicsWorld>(this);
    for (const auto& o : world_.objects())
        for (const auto& c : o->components())
            if (auto* collider = dynamic_cast<Collider*>(c.get())) Register(*collider);
}

PhysicsWorld::~PhysicsWorld() {
    // Another PhysicsWorld may have taken over the service since, and that one must stay.
    if (world_.Get<PhysicsWorld>() == this) world_.SetService<PhysicsWorld>(nullptr);
    // Colliders can outlive this world. With id 0 a later Unregister returns at once, and the
    // proxy handle is dropped because it means nothing outside this broadphase.
    for (Collider* c : colliders_)
        if (c) {
            c->physicsId_ = 0;
            c->proxy_ = Broadphase::kNone;
        }
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Register(Collider& c) {
    if (c.physicsId_ != 0) return;
    // Ids only rise and are appended, so ids_ stays sorted alongside colliders_. The binary search
    // in Unregister depends on that.
    c.physicsId_ = nextId_++;
    colliders_.push_back(&c);
    ids_.push_back(c.physicsId_);
    // Not started yet, so not taking part: its Start marks the snapshot stale.
}

// Empties the slot but leaves its id in ids_, so the search order holds until Compact. With 10
// slots the sixth removal compacts; during a Step this waits, since contacts refer to colliders by
// slot.
void PhysicsWorld::Unregister(Collider& c) {
    if (c.physicsId_ == 0) return;
    auto it = std::lower_bound(ids_.begin(), ids_.end(), c.physicsId_);
    if (it != ids_.end() && *it == c.physicsId_) {
        const size_t slot = size_t(it - ids_.begin());
        if (colliders_[slot] == &c) {
            colliders_[slot] = nullptr;  // slots stay put until the next compaction
            ++removed_;
        }
    }
    Unlist(c);
    c.physicsId_ = 0;
    // joined_ may still hold this pointer; the rebuild clears that list.
    dirty_ = true;
    // Amortised: a scene unload removing everything stays linear.
    if (!stepping_ && removed_ * 2 > colliders_.size()) Compact();
}

// Closes the gaps without reordering, so ids_ stays sorted. Slot numbers change, and each snapshot
// entry stores one, hence the snapshot is marked stale at the end.
void PhysicsWorld::Compact() {
    if (removed_ == 0) return;
    size_t keep = 0;
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]) {
            colliders_[keep] = colliders_[i];
            ids_[keep] = ids_[i];
            ++keep;
        }
    colliders_.resize(keep);
    ids_.resize(keep);
    removed_ = 0;
    dirty_ = true;
}

// ---------------------------------------------------------------- snapshot

void PhysicsWorld::NoteJoined(Collider& c) {
    if (dirty_ || c.physicsId_ == 0 || Joined(c)) return;  // a new snapshot takes it anyway
    // The stamp carries the current snapshot's number. RebuildSnapshot moves that number on and
    // empties joined_, without having to visit the stamped colliders.
    c.joinedSnapshot_ = snapshotSerial_;
    joined_.push_back(&c);
}

void PhysicsWorld::Unlist(Collider& c) const {
    if (c.proxy_ == Broadphase::kNone) return;
    broadphase_.Remove(c.proxy_);
    // The broadphase hands removed handles out again, so a handle kept here could later remove or
    // move another collider's box.
    c.proxy_ = Broadphase::kNone;
}

void PhysicsWorld::RebuildSnapshot() const {
    ++snapshotSerial_;
    joined_.clear();
    for (size_t slot = 0; slot < colliders_.size(); ++slot) {
        Collider* c = colliders_[slot];
        if (!c) continue;
        if (!c->takesPart()) {
            // A collider that sits out loses its box but keeps its slot and id, so it returns with
            // the same place in the ordering.
            Unlist(*c);
            continue;
        }
        GameObject& o = c->gameObject();
        const WorldShape shape = c->worldShape();
        const Aabb box = AabbOf(shape);
        if (c->proxy_ == Broadphase::kNone) {
            c->proxy_ = broadphase_.Add(box);
            // proxies_ is indexed by broadphase handle, not by slot. A reused handle fits already;
            // a new handle 5 with five entries grows the array to six.
            if (proxies_.size() <= c->proxy_) proxies_.resize(c->proxy_ + 1);
        } else {
            broadphase_.Move(c->proxy_, box);
        }
        proxies_[c->proxy_] = {
            c, &o, &o.root(), shape, c->physicsId_, c->enableSerial_, uint32_t(slot), c->isTrigger};
    }
    dirty_ = false;
}

// Rebuilds even when nothing is marked stale, which is how transforms changed since the last
// snapshot are picked up.
void PhysicsWorld::SyncTransforms() {
    if (!stepping_) Compact();
    RebuildSnapshot();
}

// ---------------------------------------------------------------- queries

void PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                 std::vector<Collider*>& out) const {
    out.clear();
    // Written as a negated comparison so that a NaN radius is turned away along with negative
    // ones; the result is then empty.
    if (!(radius >= 0) || mask == 0) return;
    EnsureSnapshot();
    const Aabb box{center - Vec3(radius), center + Vec3(radius)};
    broadphase_.Query(box, [&](uint32_t i) {
        const Proxy& p = proxies_[i];
        // Shapes come from the snapshot, but layer and participation are read now. Colliders that
        // joined later are left to the joined_ loop, which uses their present shape, so none is
        // returned twice.
        if (!InMask(p.object->layer, mask) || Joined(*p.collider) || !p.collider->takesPart())
            return;
        if (ShapeOverlapsSphere(p.shape, center, radius)) out.push_back(p.collider);
    });
    for (Collider* c : joined_) {
        if (!InMask(c->gameObject().layer, mask) || !c->takesPart()) continue;
        if (ShapeOverlapsSphere(c->worldShape(), center, radius)) out.push_back(c);
    }
    // The broadphase visits in no fixed order; sorting by id makes the result follow registration
    // order.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->physicsId_ < b->physicsId_; });
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                   LayerMask mask) const {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, mask, out);
    return out;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           LayerMask mask, RaycastHit& hit) const {
    Vec3 dir;
    if (!(maxDistance >= 0) || mask == 0 || !UnitDirection(direction, dir)) return false;
    EnsureSnapshot();
    // Rays are few (a pointer press, a line of sight): a straight walk over the snapshot.
    Collider* best = nullptr;
    float bestDistance = 0;
    Vec3 bestNormal;
    const auto consider = [&](Collider* c, const WorldShape& shape) {
        float distance = 0;
        Vec3 normal;
        if (!RaycastShape(shape, origin, dir, maxDistance, distance, normal)) return;
        // Equal distances go to the older collider.
        if (!best || distance < bestDistance ||
            (distance == bestDistance && c->physicsId_ < best->physicsId_)) {
            best = c;
            bestDistance = distance;
            bestNormal = normal;
        }
    };
    for (const Collider* listed : colliders_) {
        if (!listed || listed->proxy_ == Broadphase::kNone) continue;
        const Proxy& p = proxies_[listed->proxy_];
        if (!InMask(p.object->layer, mask) || Joined(*p.collider) || !p.collider->takesPart())
            continue;
        consider(p.collider, p.shape);
    }
    // These come after the walk in id order, yet may be older than the best hit so far, which is
    // why consider compares ids on a tie.
    for (Collider* c : joined_)
        if (InMask(c->gameObject().layer, mask) && c->takesPart()) consider(c, c->worldShape());
    if (!best) return false;
    hit.collider = best;
    hit.gameObject = &best->gameObject();
    // dir has unit length, so the distance is in world units however long the given direction was.
    // On a miss, hit is left untouched.
    hit.point = origin + dir * bestDistance;
    hit.normal = bestNormal;
    hit.distance = bestDistance;
    return true;
}

// ---------------------------------------------------------------- contacts

Collider* PhysicsWorld::Live(uint32_t slot, uint64_t id, uint32_t serial) const {
    // The id guards against a slot that is empty or holds another collider, and the serial against
    // one disabled and enabled again since the contact was recorded.
    Collider* c = slot < colliders_.size() ? colliders_[slot] : nullptr;
    if (!c || c->physicsId_ != id || c->enableSerial_ != serial || !c->takesPart()) return nullptr;
    return c;
}

// Tells the older collider's components first, then the other's. Both colliders are looked up
// before each call because the previous callback may have removed or disabled either. Returns
// whether any component was called; if none was, Step forgets the contact and can report it at a
// later Step.
bool PhysicsWorld::Report(const Contact& c) {
    bool heard = false;
    for (int side = 0; side < 2; ++side) {
        // Indexed afresh each call: a callback may add components or colliders.
        for (size_t k = 0;; ++k) {
            Collider* a = Live(c.slotA, c.idA, c.serialA);
            Collider* b = Live(c.slotB, c.idB, c.serialB);
            if (!a || !b) return heard;
            Collider& self = side == 0 ? *a : *b;
            Collider& other = side == 0 ? *b : *a;
            const auto& components = self.gameObject().components();
            if (k >= components.size()) break;
            components[k]->OnTriggerEnter(other);
            heard = true;
        }
    }
    return heard;
}

void PhysicsWorld::Step() {
    // A callback that calls Step again gets nothing, which protects current_ while it is being
    // walked.
    if (stepping_) return;
    Compact();
    stepping_ = true;  // slots stay put from here on
    RebuildSnapshot();

    // Only pairs with a trigger count: query around each trigger instead of listing every
    // overlapping pair (a crowd of solids touching each other costs nothing). A pair of two
    // triggers is taken from the older one.
    current_.clear();
    for (const Collider* listed : colliders_) {
        if (!listed || listed->proxy_ == Broadphase::kNone) continue;
        const uint32_t i = listed->proxy_;
        const Proxy& t = proxies_[i];
        if (!t.trigger) continue;
        broadphase_.Query(broadphase_.bounds(i), [&](uint32_t j) {
            if (j == i) return;
            const Proxy& o = proxies_[j];
            // For triggers 3 and 7, the query around 7 skips the pair and the one around 3 takes
            // it. For trigger 7 and solid 3, only 7 queries, and the pair is still stored as (3,
            // 7).
            if (o.trigger && o.id < t.id) return;
            if (t.root == o.root) return;          // same object, or parts of one hierarchy
            const Proxy& a = t.id < o.id ? t : o;  // the older collider first
            const Proxy& b = t.id < o.id ? o : t;
            if (!ShapesOverlap(a.shape, b.shape)) return;
            current_.push_back({a.id, b.id, a.serial, b.serial, a.slot, b.slot});
        });
    }
    std::sort(current_.begin(), current_.end(),
              [](const Contact& x, const Contact& y) { return ByIds(x.idA, x.idB, y.idA, y.idB); });

    // Both lists are sorted: one walk finds which contacts held at the last Step. What is
    // kept becomes the next Step's previous list, in place.
    size_t keep = 0;
    size_t p = 0;
    for (size_t n = 0; n < current_.size(); ++n) {
        const Contact c = current_[n];
        while (p < previous_.size() && ByIds(previous_[p].idA, previous_[p].idB, c.idA, c.idB)) ++p;
        // Matching ids with a different serial count as a new contact, so enabling a collider
        // again reports it afresh. With previous (1,2), (1,5), (3,4) and current (1,5), (2,3),
        // equal serials make (1,5) held, while (2,3) stops at (3,4) and is reported.
        const bool held = p < previous_.size() && previous_[p].idA == c.idA &&
                          previous_[p].idB == c.idB && previous_[p].serialA == c.serialA &&
                          previous_[p].serialB == c.serialB;
        if (held || Report(c)) current_[keep++] = c;
    }
    current_.resize(keep);
    // Pairs that no longer overlap are absent from the new list, so touching again later counts as
    // a new contact.
    previous_.swap(current_);

    stepping_ = false;
    // Does the compaction that Unregister put off while callbacks were running.
    if (removed_ * 2 > colliders_.size()) Compact();
}

}  // namespace engine
