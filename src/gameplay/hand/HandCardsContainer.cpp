#include "gameplay/hand/HandCardsContainer.h"

#include "engine/scenegraph/Node.h"
#include "engine/scenemanager/Scene.h"
#include "gameplay/cards/ICardView.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

namespace cardroom::gameplay {

namespace {

// The fitting step when the frame gives none (the first frame, a stepped test clock at rest): one 60th of a
// degree, as at 60 frames per second.
constexpr float FALLBACK_FRAME_SECONDS = 1.0f / 60.0f;


} // namespace

HandCardsContainer::HandCardsContainer(engine::Scene& scene, const HandConfiguration& configuration,
                                       glm::vec3 screenTopRight)
    : _configuration(configuration), _screenSizeInWorldCoordinates(screenTopRight) {
    _transform = &scene.CreateRoot("HandCards");
    _transform->SetPosition(_configuration.containerPosition);
}

HandCardsContainer::~HandCardsContainer() = default;

float HandCardsContainer::FitStepAngle(int count, float frameSeconds) const {
    const float decrement = frameSeconds > 0.0f ? frameSeconds : FALLBACK_FRAME_SECONDS;
    const float limit = _screenSizeInWorldCoordinates.x - 0.5f * (LEFT_MARGIN + RIGHT_MARGIN);
    float step = _configuration.stepAngle;
    auto half = [&] { return step * static_cast<float>(count - 1) * 0.5f; };
    // Lowering the step by a positive amount reaches 0 in a bounded number of rounds; at 0 every card stands at
    // the top of the arc, the narrowest hand there is (a screen less than the margin wide from its centre).
    while (step > 0.0f && _configuration.containerRadius * std::sin(glm::radians(half())) > limit) {
        step -= decrement;
    }
    return step > 0.0f ? step : 0.0f;
}

float HandCardsContainer::CentreOffset(float halfWidth) const {
    const float screenHalf = _screenSizeInWorldCoordinates.x;
    const float needed = halfWidth - (screenHalf - LEFT_MARGIN);
    const float room = (screenHalf - RIGHT_MARGIN) - halfWidth;
    return std::max(0.0f, std::min(needed, room));
}

std::vector<HandSlot> HandCardsContainer::Slots(int count, float stepAngle) const {
    std::vector<HandSlot> slots;
    slots.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    const float half = stepAngle * static_cast<float>(count - 1) * 0.5f;
    glm::vec3 centre = _configuration.containerPosition;
    centre.x += CentreOffset(_configuration.containerRadius * std::sin(glm::radians(half)));
    const float radius = _configuration.containerRadius;
    for (int i = 0; i < count; ++i) {
        HandSlot slot;
        slot.angle = half + 90.0f - stepAngle * static_cast<float>(i);
        const float b = glm::radians(slot.angle);
        slot.position = {centre.x + radius * std::cos(b), centre.y + radius * std::sin(b), centre.z};
        slot.tilt = 90.0f - slot.angle;
        slots.push_back(slot);
    }
    return slots;
}

void HandCardsContainer::PlaceCards(const std::vector<ICardView*>& cards, float frameSeconds) {
    const int count = static_cast<int>(cards.size());
    const std::vector<HandSlot> slots = Slots(count, FitStepAngle(count, frameSeconds));
    for (int i = 0; i < count; ++i) {
        ICardView& card = *cards[static_cast<std::size_t>(i)];
        const HandSlot& slot = slots[static_cast<std::size_t>(i)];
        card.Show();
        card.Transform().SetParent(_transform, true);
        const bool dealt = card.Placement() == CardPlacement::InDeck;
        glm::vec3 rotation;
        if (dealt) {
            // A dealt card flies face down and turns face up when it arrives.
            rotation = card.Transform().EulerAngles();
            rotation.z -= slot.tilt;
        } else {
            rotation = _configuration.cardRotation;
            rotation.z += slot.tilt;
        }
        CardMovementCallback reveal;
        if (dealt) {
            // By value: the card may arrive after the hand has gone with its scene.
            reveal = [configuration = _configuration](ICardView& arrived) { Reveal(arrived, configuration); };
        }
        card.GoToPlacement(CardPlacement::InHand, slot.position, rotation, _configuration.cardsEndScale,
                           std::move(reveal));
        card.SetSortingOrder(i);
    }
}

void HandCardsContainer::RevealCard(ICardView& cardView) {
    Reveal(cardView, _configuration);
}

void HandCardsContainer::Reveal(ICardView& cardView, const HandConfiguration& configuration) {
    const glm::vec3 e = cardView.Transform().EulerAngles();
    // Turning about the vertical axis mirrors the tilt.
    cardView.RotateTo(glm::vec3(e.x, configuration.cardRotation.y, 360.0f - e.z), configuration.cardRevealDuration,
                      engine::Ease::OutQuad);
}

} // namespace cardroom::gameplay
