// The icon table: names to symbol candidates, best first. DejaVu Sans has no emoji, so most
// emoji candidates fall through to a symbol it does have, or to the lettered ring.
#include "engine/backend/shared/icons.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

struct IconEntry {
    std::string_view name;
    std::array<uint32_t, 3> candidates;  // 0 ends the list
};

constexpr IconEntry kIcons[] = {
    // loot kinds
    {"mail", {0x2709}},                    // ✉
    {"ip", {0x1F310, 0x2318}},             // 🌐, ⌘
    {"key", {0x26BF, 0x1F511}},            // ⚿, 🔑
    {"passport", {0x1F6C2}},               // 🛂
    {"licence", {0x1FAAA}},                // 🪪
    {"debit", {0x1F4B3}},                  // 💳
    {"credit", {0x1F4B3}},                 // 💳
    {"piggy", {0x1F416, 0x26C3}},          // 🐖, ⛃ (a stack of coins)
    {"bank", {0x1F3E6, 0x1F3DB, 0x2302}},  // 🏦, 🏛, ⌂
    // currencies
    {"bitcoin", {0x20BF, 0x0243}},  // ₿, Ƀ
    {"ethereum", {0x039E}},         // Ξ
    // stats and abilities
    {"attack", {0x2694}},  // ⚔
    {"health", {0x2665}},  // ♥
    {"heart", {0x2665}},
    {"firewall", {0x26E8, 0x2616}},  // ⛨, ☖
    {"speed", {0x26A1}},             // ⚡
    {"range", {0x25CE}},             // ◎
    {"crit", {0x2726}},              // ✦
    {"critdamage", {0x2739}},        // ✹
    {"luck", {0x2618}},              // ☘
    {"regen", {0x271A}},             // ✚
    {"shockwave", {0x25CE}},
    {"mine", {0x2739}},             // ✹
    {"star", {0x2605}},             // ★
    {"trophy", {0x1F3C6, 0x2605}},  // 🏆
    // controls
    {"settings", {0x2699}},  // ⚙
    {"warning", {0x26A0}},   // ⚠
    {"check", {0x2713}},     // ✓
    {"close", {0x2717}},     // ✗
    {"play", {0x25B6}},      // ▶
    {"music", {0x266A}},     // ♪
    {"home", {0x2302}},
    {"skull", {0x2620}},  // ☠
};

constexpr auto kCodepoints = [] {
    std::array<uint32_t, std::size(kIcons) * 3> all{};
    size_t n = 0;
    for (const IconEntry& e : kIcons)
        for (uint32_t c : e.candidates)
            if (c) all[n++] = c;
    return std::pair{all, n};
}();

}  // namespace

IconGlyph ResolveIcon(std::string_view name, const FontAtlas& font) {
    if (name.empty()) return {};
    for (const IconEntry& e : kIcons) {
        if (e.name != name) continue;
        for (uint32_t c : e.candidates)
            if (c && font.Find(c)) return {c, false};
        break;
    }
    const unsigned char first = static_cast<unsigned char>(name.front());
    return {first < 128 ? uint32_t(std::toupper(first)) : uint32_t('?'), true};
}

std::span<const uint32_t> IconCodepoints() {
    return {kCodepoints.first.data(), kCodepoints.second};
}

}  // namespace engine
