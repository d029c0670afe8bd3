/*
 * Plain value type for colours, usable in constant expressions, that multiplies and compares
 * component by component.
 */
#pragma once

#include <cstdint>

namespace cardroom::engine {

// A linear RGBA colour with components in 0..1; multiplication tints.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    // Maps 0..255 onto 0..1, so 51 becomes 0.2; alpha is opaque when left out.
    static constexpr Color FromRgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    // Nothing is clamped; factors within 0..1 keep the product there.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
};

} // namespace cardroom::engine
