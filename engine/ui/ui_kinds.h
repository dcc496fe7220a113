// The widget kinds, as engine kind bits (bits 0-7 belong to the UI layer), so the layout and
// hit tests tell components apart without RTTI.
#pragma once

#include <cstdint>

namespace engine::ui_kind {
constexpr uint32_t kElement = 1u << 0;
constexpr uint32_t kGraphic = 1u << 1;
constexpr uint32_t kText = 1u << 2;
constexpr uint32_t kImage = 1u << 3;
constexpr uint32_t kButton = 1u << 4;
constexpr uint32_t kRect = 1u << 5;
constexpr uint32_t kCanvas = 1u << 6;
constexpr uint32_t kGroup = 1u << 7;
}  // namespace engine::ui_kind
