#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cardroom::engine {

// How a tween interpolates a value type. The default works for any type with +, - and * float (floats, GLM
// vectors, colours as glm::vec4); specialise it for other types.
template <class T> struct TweenTraits {
    static T Lerp(const T& from, const T& to, float t) { return from + (to - from) * t; }
    static T Add(const T& a, const T& b) { return a + b; }
};

template <> struct TweenTraits<double> {
    static double Lerp(double from, double to, float t) {
        return from + (to - from) * static_cast<double>(t);
    }
    static double Add(double a, double b) { return a + b; }
};

// Rotations as quaternions turn the shortest way.
template <> struct TweenTraits<glm::quat> {
    static glm::quat Lerp(const glm::quat& from, const glm::quat& to, float t) {
        glm::quat end = glm::dot(from, to) < 0.0f ? -to : to;
        return glm::normalize(glm::slerp(from, end, t));
    }
    static glm::quat Add(const glm::quat& a, const glm::quat& b) { return b * a; }
};

} // namespace cardroom::engine
