#pragma once

#include <nlohmann/json.hpp>
#include "engine/tween/Ease.h"

#include <glm/vec3.hpp>

namespace cardroom::gameplay {

// The layout values of the table, in world units.
struct TableCardsConfiguration {
    glm::vec3 _position{0.0f, 0.0f, 0.0f};   // centre of the row of attack cards
    glm::vec3 _offset{0.0f, 0.0f, 0.0f};     // extra shift of the row when it holds more than 4 attack cards
    float _cardsDistance = 2.255f;           // distance between neighbouring attack cards
    glm::vec3 _cardScale{0.6f, 0.6f, 1.0f};  // scale of a table card
    glm::vec3 _cardRotation{0.0f, 0.0f, 0.0f};          // rotation of a table card (Euler degrees)
    glm::vec3 _defenceCardOffset{-0.13f, 0.13f, 0.0f};  // defence card relative to its attack card
    glm::vec3 _cardHighlightedScale{0.671f, 0.671f, 1.0f}; // scale of a raised attack card
    float _cardHighlightDuration = 0.25f;                // seconds of raising and lowering
    engine::Ease _cardHighlightEase = engine::Ease::OutQuad;

    // The position of slot `index` (0-based, left to right) of a row of `count` attack cards, relative to the
    // node "TableCards": the row is centred on _position, spaced by _cardsDistance, shifted by _offset past 4.
    glm::vec3 SlotPosition(int index, int count) const;
    // Every distance and scale multiplied by `factor` (rotation, duration and ease kept).
    void Scale(float factor);
};

// The authored form: an object with the fields above by name (vectors as [x, y, z], the ease by name); a
// missing or malformed field keeps its default (a malformed one is logged).
TableCardsConfiguration ReadTableCardsConfiguration(const nlohmann::json& value);

} // namespace cardroom::gameplay
