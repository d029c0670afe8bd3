#pragma once

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace cardroom::gameplay {

// The hand's configuration asset "Configurations/HandConfiguration": the arc of the fan and the timing of
// picking and revealing a card (the card movements themselves use the cards' transitions).
struct HandConfiguration {
    glm::vec3 containerPosition{0.0f, -105.3f, 0.0f}; // centre of the arc, also the hand node's position
    float containerRadius = 100.0f;                   // radius of the arc
    float stepAngle = 1.0f;                           // degrees between neighbouring cards
    float inHandMovementDuration = 0.1f;              // seconds of raising and lowering a picked card
    float cardRevealDuration = 0.5f;                  // seconds of turning a dealt card face up
    glm::vec3 cardRotation{0.0f, 180.0f, 0.0f};       // a hand card's rotation before its tilt (face up)
    glm::vec3 cardsEndScale{1.0f, 1.0f, 1.0f};        // scale of a hand card
    glm::vec3 cardHighlightScale{1.1f, 1.1f, 1.0f};   // scale of the picked card

    // The authored form: an object with the fields above by name; a missing or malformed field keeps its
    // default (a malformed one is logged).
    static HandConfiguration Read(const nlohmann::json& value);
};

} // namespace cardroom::gameplay
