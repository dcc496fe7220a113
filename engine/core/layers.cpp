// Layer registry: a fixed table of 32 names filled on first use.
#include "engine/core/layers.h"

#include <array>
#include <mutex>

namespace engine {

namespace {
// Maps layer names to bit positions in one process-wide table, built on the first call and locked
// by its mutex. Mask goes through NameToLayer, so asking for an unknown name can claim a slot.
struct Table {
    std::mutex mutex;
    std::array<std::string, 32> names{"Default", "TransparentFX", "Ignore Raycast",
                                      "",        "Water",         "UI"};
};
Table& T() {
    static Table t;
    return t;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    Table& t = T();
    std::lock_guard lock(t.mutex);
    for (int i = 0; i < 32; ++i)
        if (t.names[i] == name) return i;
    // New names start at 8; when no slot is free the answer is 0, the index of "Default".
    for (int i = 8; i < 32; ++i)
        if (t.names[i].empty()) {
            t.names[i] = std::string(name);
            return i;
        }
    return 0;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    std::lock_guard lock(T().mutex);
    return T().names[layer];
}

LayerMask Layers::Mask(std::initializer_list<std::string_view> names) {
    LayerMask m = 0;
    for (auto n : names) m |= LayerMask(1) << NameToLayer(n);
    return m;
}

}  // namespace engine
