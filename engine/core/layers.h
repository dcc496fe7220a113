// Named layers (0..31) and masks. A name is given the next free index on first use.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

class Layers {
  public:
    // Index of a named layer; "Default" is 0.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static LayerMask Mask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
