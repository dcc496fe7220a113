// BindingList: the fields a component reports through Component::ListBindings, each by name,
// whether it is set and whether it may be empty. Read by the test that builds every scene;
// the game never fills one, so nothing here is on a step's path.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class BindingList {
  public:
    struct Entry {
        std::string field;  // "texts[3]" for one slot of a list
        bool set = false;
        bool optional = false;  // may be empty in a built scene
    };
    enum class Need { Required, Optional };
    // A field the component finds for itself (at awake or start): required once it has looked.
    static constexpr Need Found(bool looked) { return looked ? Need::Required : Need::Optional; }

    void Add(std::string_view field, const void* target, Need need = Need::Required) {
        entries_.push_back({std::string(field), target != nullptr, need == Need::Optional});
    }
    template <class T>
    void Add(std::string_view field, const Ref<T>& target, Need need = Need::Required) {
        Add(field, target.get(), need);
    }
    // One entry per slot: at least `slots` of them, each set; an empty list is one unset slot.
    template <class P>
    void Add(std::string_view field, const std::vector<P>& list, size_t slots = 1,
             Need need = Need::Required) {
        AddSlots(field, list.data(), list.size(), slots, need);
    }
    template <class P, size_t N>
    void Add(std::string_view field, const std::array<P, N>& list, Need need = Need::Required) {
        AddSlots(field, list.data(), N, N, need);
    }

    const std::vector<Entry>& entries() const { return entries_; }
    void Clear() { entries_.clear(); }

  private:
    template <class P>
    static const void* Target(const P& p) {
        if constexpr (requires { p.get(); })
            return p.get();
        else
            return p;
    }
    template <class P>
    void AddSlots(std::string_view field, const P* list, size_t size, size_t slots, Need need) {
        const size_t n = size > slots ? size : slots;
        for (size_t i = 0; i < n; ++i)
            Add(std::string(field) + "[" + std::to_string(i) + "]",
                i < size ? Target(list[i]) : nullptr, need);
    }

    std::vector<Entry> entries_;
};

}  // namespace engine
