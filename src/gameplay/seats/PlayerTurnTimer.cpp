/*
 * Drives the fill of one image as a move clock, with a single tween in _fill. StartTimer neither
 * shows the image nor resets its fill, so a fresh, visible run needs Enable and SetFillAmount
 * beforehand.
 */
#include "gameplay/seats/PlayerTurnTimer.h"

#include "engine/canvas/Image.h"
#include "engine/scenegraph/Node.h"

#include <stdexcept>

namespace cardroom::gameplay {

PlayerTurnTimer::~PlayerTurnTimer() {
    _fill.Kill();
}

void PlayerTurnTimer::Configure(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        _image = later.OptionalRefComponent<engine::Image>("image");
    });
}

void PlayerTurnTimer::OnCreated() {
    // The reference "image" wins; the timer's own node is searched only when there is none.
    if (_image == nullptr) {
        _image = GetNode().GetComponent<engine::Image>();
    }
    if (_image == nullptr) {
        throw std::logic_error("PlayerTurnTimer on \"" + GetNode().Path() + "\" has no image.");
    }
    _image->SetType(engine::ImageType::Filled);
}

void PlayerTurnTimer::Enable() {
    _image->GetNode().SetActive(true);
}

void PlayerTurnTimer::SetFillAmount(float amount) {
    _image->SetFillAmount(amount);
}

// The fill continues from its current amount and takes the whole duration: from 0.25 over 10
// seconds it rises by 0.075 a second.
void PlayerTurnTimer::StartTimer(float durationSeconds) {
    _fill.Kill();
    engine::Image* image = _image;
    _fill = engine::Tween::To([image] { return image->FillAmount(); },
                              [image](float amount) { image->SetFillAmount(amount); }, 1.0f, durationSeconds)
                .SetEase(engine::Ease::Linear);
}

void PlayerTurnTimer::FillTimer() {
    _fill.Kill();
    _image->SetFillAmount(1.0f);
}

void PlayerTurnTimer::Disable() {
    // Stopped first, as a running tween would write over the zero.
    _fill.Kill();
    _image->SetFillAmount(0.0f);
    _image->GetNode().SetActive(false);
}

float PlayerTurnTimer::FillAmount() const {
    return _image->FillAmount();
}

bool PlayerTurnTimer::IsEnabled() const {
    return _image->GetNode().ActiveSelf();
}

} // namespace cardroom::gameplay
