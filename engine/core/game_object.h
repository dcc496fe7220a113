// GameObject: a named node of the scene tree that carries components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class World;

class GameObject : public Object {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag;
    int layer = 0;
    Transform transform{*this};

    World& world() const { return *world_; }
    uint64_t id() const { return id_; }  // creation order, unique for the run

    bool activeSelf() const { return active_; }
    // Kept up to date on activation and re-parenting.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    // Appends as the last child (drawn last, so on top). A null parent is the top level.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    GameObject* GetChild(int index) const;
    const std::vector<GameObject*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    void SetSiblingIndex(int index);
    // Direct child by name, or a path "a/b/c" through children.
    GameObject* FindChild(std::string_view path) const;
    bool IsChildOf(const GameObject& ancestor) const;
    GameObject& root();

    bool persistent() const { return persistent_; }
    bool destroyRequested() const { return destroyRequested_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    // First match depth-first in hierarchy order; active objects only unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    void SendMessage(std::string_view message);

  private:
    friend class World;
    void AttachComponent(std::unique_ptr<Component> c);
    // Visits matches depth-first; f returns false to stop the whole walk.
    template <class T, class F>
    bool Walk(const F& f, bool includeInactive) const;
    // Recomputes the stored flag of this object and its subtree; true when it changed here.
    bool RefreshActiveInHierarchy();

    World* world_;
    uint64_t id_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool destroyRequested_ = false;
    bool dead_ = false;  // destroyed; deleted when the world compacts its list
};

// ---- templates ----

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c));
    return ref;
}

// A class that declares its own `static constexpr uint32_t kKind` (engine kind bits) and
// `using KindClass = itself` is matched by its bits, without RTTI; any other (a subclass of
// one included) by dynamic_cast.
template <class T>
concept HasOwnKind = requires {
    T::kKind;
    typename T::KindClass;
}
&&std::is_same_v<std::remove_const_t<T>, typename T::KindClass>;

template <class T>
T* AsComponent(Component* c) {
    if constexpr (HasOwnKind<T>)
        return c && (c->engineKinds() & T::kKind) == T::kKind ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
template <class T>
const T* AsComponent(const Component* c) {
    return AsComponent<T>(const_cast<Component*>(c));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = AsComponent<T>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T, class F>
bool GameObject::Walk(const F& f, bool includeInactive) const {
    if (!includeInactive && !active_) return true;
    for (const auto& c : components_)
        if (auto* t = AsComponent<T>(c.get()))
            if (!f(t)) return false;
    for (GameObject* child : children_)
        if (!child->Walk<T>(f, includeInactive)) return false;
    return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    T* found = nullptr;
    Walk<T>(
        [&](T* t) {
            found = t;
            return false;
        },
        includeInactive);
    return found;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    if (!includeInactive && !activeInHierarchy()) return;
    Walk<T>(
        [&](T* t) {
            out.push_back(t);
            return true;
        },
        includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
