#pragma once

#include "gameplay/hand/HandConfiguration.h"

#include <vector>

#include <glm/vec3.hpp>

namespace cardroom::engine {
class Node;
class Scene;
} // namespace cardroom::engine

namespace cardroom::gameplay {

class ICardView;

// Where one card of the fan goes: its world position, its tilt (degrees, positive leaning right) and the
// angle of its place on the arc.
struct HandSlot {
    glm::vec3 position{0.0f};
    float tilt = 0.0f;
    float angle = 90.0f;
};

// The fan of the player's hand along a circular arc under the node "HandCards".
class HandCardsContainer {
public:
    // `screenTopRight`: the world point of the screen's top-right corner (its x is the screen's right edge).
    HandCardsContainer(engine::Scene& scene, const HandConfiguration& configuration, glm::vec3 screenTopRight);
    ~HandCardsContainer();
    HandCardsContainer(const HandCardsContainer&) = delete;
    HandCardsContainer& operator=(const HandCardsContainer&) = delete;

    // How far the outermost cards' centres keep inside the screen's edges (world units). On the left the
    // player's own seat stands in the corner: it reaches 3 units in from the edge while it is enlarged for the
    // player's turn, and a hand card is about 1 unit wide each side of its centre.
    static constexpr float LEFT_MARGIN = 4.1f;
    static constexpr float RIGHT_MARGIN = 2.0f;

    // The step between neighbouring cards for a hand of `count` cards: stepAngle, lowered by `frameSeconds`
    // (taken as degrees) until the fan fits between the margins: its half-width at most the screen's
    // half-width less the mean of the two margins.
    float FitStepAngle(int count, float frameSeconds) const;
    // The places of a hand of `count` cards, left to right, with the given step. The fan stands in the middle
    // of the screen while it clears the player's seat, and slides right (never past the right margin) as far
    // as a wider fan needs.
    std::vector<HandSlot> Slots(int count, float stepAngle) const;
    // That slide for a fan whose outermost centres lie `halfWidth` from its middle.
    float CentreOffset(float halfWidth) const;

    // Lays the cards out in this order, each sent to its place (a card still in the deck turns face up when it
    // arrives), each drawn over its left neighbour.
    void PlaceCards(const std::vector<ICardView*>& cards, float frameSeconds);
    // The face-up turn of a dealt card that has reached the hand.
    void RevealCard(ICardView& cardView);

    engine::Node& Transform() const { return *_transform; }
    const HandConfiguration& Configuration() const { return _configuration; }
    glm::vec3 ScreenSizeInWorldCoordinates() const { return _screenSizeInWorldCoordinates; }
    // The screen's top-right corner in world units, after the window changed its size.
    void SetScreenSizeInWorldCoordinates(glm::vec3 screenTopRight) { _screenSizeInWorldCoordinates = screenTopRight; }

private:
    static void Reveal(ICardView& cardView, const HandConfiguration& configuration);

    HandConfiguration _configuration;
    engine::Node* _transform = nullptr;
    glm::vec3 _screenSizeInWorldCoordinates{0.0f};
};

} // namespace cardroom::gameplay
