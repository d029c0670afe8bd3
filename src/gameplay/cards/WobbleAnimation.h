#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

#include <random>

#include <glm/vec3.hpp>

namespace cardroom::engine {
class Node;
}

namespace cardroom::gameplay {

// The swing of a raised table card: an endless back-and-forth tilt about the card's rest angles, each swing's
// amplitude drawn anew when the wobble starts. Main thread only.
class WobbleAnimation {
public:
    void SetTransform(engine::Node* transform) { _transform = transform; }
    void SetDefaultAngles(const glm::vec3& angles) { _defaultAngles = angles; }
    const glm::vec3& DefaultAngles() const { return _defaultAngles; }
    void SetStrength(float degrees) { _strength = degrees; }
    float Strength() const { return _strength; }
    void SetDuration(float seconds) { _duration = seconds; }
    float Duration() const { return _duration; }
    void SetEases(engine::Ease easeIn, engine::Ease easeOut) {
        _easeIn = easeIn;
        _easeOut = easeOut;
    }
    void SetLoopType(engine::LoopType loopType) { _loopType = loopType; }

    // Starts the wobble (ending a running one) and returns it.
    engine::Sequence Wobble();
    // Ends the wobble and puts the node back at the rest angles.
    void StopWobble();
    bool IsWobbling() const { return _wobbleSequence.IsActive(); }

    // The draws of direction and amplitudes; tests seed it.
    std::mt19937& Random() { return _random; }

private:
    engine::Node* _transform = nullptr;
    glm::vec3 _defaultAngles{0.0f};
    float _strength = 3.0f;
    float _duration = 0.175f;
    engine::Ease _easeIn = engine::Ease::Linear;
    engine::Ease _easeOut = engine::Ease::Linear;
    engine::LoopType _loopType = engine::LoopType::Yoyo;
    engine::Sequence _wobbleSequence;
    std::mt19937 _random{std::random_device{}()};
};

} // namespace cardroom::gameplay
