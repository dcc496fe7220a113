// Colour conversions.
#include "engine/ui/color.h"

#include <cmath>

#include "engine/core/math.h"

namespace engine {

namespace {
// Converts colours between bytes and floats and blends them channel by channel; on the way back to
// bytes, NaN and negative channels become 0.
uint8_t ToByte(float c) {
    if (!(c > 0)) return 0;  // NaN too
    // Clamping before rounding keeps the result within 0..255, so the cast cannot wrap: 0.5
    // becomes 127.5 and is stored as 128.
    return uint8_t(std::lround(Clamp01(c) * 255.0f));
}
}  // namespace

Color Color::FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
}

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

Color32 Color::ToBytes() const {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

}  // namespace engine
