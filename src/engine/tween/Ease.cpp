/*
 * Maps progress to eased progress with one closed formula per curve, and finds curves by name.
 * Evaluate picks the formula and replaces Unset by the program-wide default, which SetDefaultEase
 * changes for later calls. Progress is not clamped here, so the caller has to keep it within 0 to
 * 1.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <utility>
#include <numbers>

namespace cardroom::engine {

namespace {

Ease g_defaultEase = Ease::OutQuad;

// The lookup knows only these rows: a new enum value needs one here, with the array size raised to
// match, besides its case in Evaluate.
constexpr std::array<std::pair<std::string_view, Ease>, 15> kEaseNames{{
    {"Unset", Ease::Unset},
    {"Linear", Ease::Linear},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},
    {"OutBounce", Ease::OutBounce},
}};

// Four parabolas of the same steepness, each shifted to its own stretch of time and raised so that
// it peaks at 1 where it meets its neighbour. For t = 0.5 the second applies: 0.5 - 1.5/2.75 is
// about -0.045, which gives 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

} // namespace

std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& [easeName, ease] : kEaseNames) {
        if (easeName == name) {
            return ease;
        }
    }
    return std::nullopt;
}

float Evaluate(Ease ease, float t) {
    constexpr float pi = std::numbers::pi_v<float>;
    constexpr float back = 1.70158f;
    switch (ease) {
    case Ease::Unset:
        // Calls itself only once, since the value passed on is never Unset.
        return Evaluate(g_defaultEase == Ease::Unset ? Ease::OutQuad : g_defaultEase, t);
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2.0f);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) {
            return 4.0f * t * t * t;
        }
        float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InSine:
        return 1.0f - std::cos(t * pi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * pi / 2.0f);
    case Ease::InOutSine:
        return -0.5f * (std::cos(pi * t) - 1.0f);
    case Ease::InBack:
        return t * t * ((back + 1.0f) * t - back);
    // Runs past 1 before settling: at t = 0.5, u is -0.5 and the result is about 1.088.
    case Ease::OutBack: {
        float u = t - 1.0f;
        return u * u * ((back + 1.0f) * u + back) + 1.0f;
    }
    case Ease::InOutBack: {
        float s = back * 1.525f;
        float u = t * 2.0f;
        // Each half gets its own curve over a doubled time scale; both give 0.5 at u = 1, so they
        // join without a jump.
        if (u < 1.0f) {
            return 0.5f * (u * u * ((s + 1.0f) * u - s));
        }
        u -= 2.0f;
        return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Ease::OutBounce:
        return OutBounce(t);
    }
    return t;
}

Ease DefaultEase() {
    return g_defaultEase;
}

void SetDefaultEase(Ease ease) {
    g_defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease;
}

} // namespace cardroom::engine
