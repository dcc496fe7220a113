// Base of everything the world owns, and Ref: a handle that knows when its target is gone.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
struct Life {
    bool alive = true;
};
}  // namespace detail

class Object {
  public:
    Object() : life_(std::make_shared<detail::Life>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<detail::Life>& life() const { return life_; }

  private:
    std::shared_ptr<detail::Life> life_;
};

// Anything that acts on an object later (a delayed destroy, a routine, a projectile's
// target) holds a Ref, never a raw pointer: get() is null once the target is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* p) : life_(p ? p->life() : nullptr), ptr_(p) {}  // NOLINT: implicit on purpose

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }
    // Same target, whether or not it still lives.
    bool Is(const T* p) const { return ptr_ == p && p != nullptr; }

  private:
    std::shared_ptr<detail::Life> life_;
    T* ptr_ = nullptr;
};

}  // namespace engine
