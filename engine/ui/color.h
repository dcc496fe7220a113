// Colour of widgets: float channels 0..1, with the 8-bit conversions scene tables use.
#pragma once

#include <cstdint>

namespace engine {

struct Color32 {
    uint8_t r, g, b, a;
    bool operator==(const Color32&) const = default;
};

struct Color {
    float r, g, b, a;

    // Channel / 255: 255, 235, 4 is 1, 0.9215686, 0.0156863.
    static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    // Per channel; Lerp clamps t into 0..1 first, LerpUnclamped extrapolates.
    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);

    // Back to 8 bits, rounded to nearest; channels outside 0..1 are clamped.
    Color32 ToBytes() const;
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    bool operator==(const Color&) const = default;
    // Per-channel product: how a button's tint and a group's opacity combine with a colour.
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

}  // namespace engine
