// GameObject: hierarchy, activation and component attachment.
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

// Maintains the scene tree as raw parent and child pointers, while each object owns its
// components. Activation is cached per object: SetActive and SetParent change the inputs,
// RefreshActiveInHierarchy pushes the result down the subtree, and the world is told after that.
// Sibling order is the order of the parent's children_ vector, so reordering means erasing and
// reinserting there.
GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {}

GameObject::~GameObject() = default;

bool GameObject::RefreshActiveInHierarchy() {
    const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    // An unchanged flag ends the recursion: the children's flags depend on this one and their own
    // active_, so they still hold.
    if (now == activeInHierarchy_) return false;
    activeInHierarchy_ = now;
    for (GameObject* c : children_) c->RefreshActiveInHierarchy();
    return true;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    // Under an inactive parent only active_ changes, and the world is not told.
    if (RefreshActiveInHierarchy()) world_->OnActiveChanged(*this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    // Refuses a parent inside this object's own subtree, which would close a loop and keep root()
    // running forever.
    if (parent == this || (parent && parent->IsChildOf(*this))) return;
    const Vec3 pos = transform.position();
    const Quat rot = transform.rotation();
    const Vec3 scale = transform.lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        transform.SetPosition(pos);
        transform.SetRotation(rot);
        const Vec3 ps = parent_ ? parent_->transform.lossyScale() : Vec3(1);
        // A world scale of 6 under a parent scale of 2 gives 3; a zero parent axis keeps the world
        // value instead of dividing.
        transform.localScale = {ps.x != 0 ? scale.x / ps.x : scale.x,
                                ps.y != 0 ? scale.y / ps.y : scale.y,
                                ps.z != 0 ? scale.z / ps.z : scale.z};
    }
    const bool activeChanged = RefreshActiveInHierarchy();
    world_->OnParentChanged(*this);
    if (activeChanged) world_->OnActiveChanged(*this);
}

GameObject* GameObject::GetChild(int index) const {
    return index >= 0 && index < int(children_.size()) ? children_[index] : nullptr;
}

int GameObject::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void GameObject::SetAsLastSibling() {
    if (!parent_) return;
    SetSiblingIndex(int(parent_->children_.size()) - 1);
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts siblings without this object: moving A to 1 in A, B, C gives B, A, C.
    index = std::clamp(index, 0, int(sib.size()));
    sib.insert(sib.begin() + index, this);
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : at->children_)
            if (c->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_->OnComponentAdded(ref);
}

void GameObject::SendMessage(std::string_view message) {
    // Indexed, with the size read again each time, since OnMessage may add components and
    // reallocate the vector.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnMessage(message);
}

}  // namespace engine
