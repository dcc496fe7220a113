// The title screen's account panel: texts, sizes and its own colours.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/color.h"

namespace account_values {

inline constexpr std::string_view kOpenLabel = "Account";
inline constexpr std::string_view kTitle = "Link your machines";
inline constexpr std::string_view kExplain =
    "Show a code on the machine whose progress you keep,\n"
    "then type it below on the other one: both play the same progress.";
inline constexpr std::string_view kShowCodeLabel = "Show a code";
inline constexpr std::string_view kFieldPlaceholder = "Type a code";
inline constexpr std::string_view kLinkLabel = "Link";
inline constexpr std::string_view kCloseLabel = "Close";

inline constexpr engine::Vec2 kDialogSize{1200, 720};
inline constexpr engine::Vec2 kOpenButtonSize{260, 80};
// The rest of the colours are the title screen's (menu_values.h).
inline constexpr engine::Color kField{0.02f, 0.03f, 0.05f, 1};
inline constexpr engine::Color kCode{1, 0.92f, 0.35f, 1};

}  // namespace account_values
