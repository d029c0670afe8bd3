#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "economy/rewards/ParticlesAnimator.h"
#include "engine/tween/Sequence.h"
#include "net/responses/Prize.h"
#include "session/IProfileModel.h"
#include "shell/CommonAnimationParameters.h"
#include "ui/animation/IntTextEntry.h"

namespace cardroom::economy {

// The claim of granted prizes: for each prize in turn, the profile's balance of its currency counts up by
// the amount over D (CurrenciesAnimationDuration), linearly and through every integer, so the HUD counter
// follows; the prize's text, if given, counts down to 0 and is emptied; and the particles fly from the
// prize's icon to the HUD, the last landing at D + d, where the next prize's step begins. Nothing is sent
// to the server.
class RewardClaimAnimation {
public:
    RewardClaimAnimation(session::IProfileModel& profile, ParticlesAnimator& particles,
                         const shell::CommonAnimationParameters& parameters)
        : _profile(profile), _particles(particles), _parameters(parameters) {}

    // One prize's step; a prize of another type than the four raises std::invalid_argument
    // "There is no RewardType: <type>".
    engine::Sequence GetRewardTweenForRewardType(const net::Prize& prize, glm::vec3 from,
                                                 const ui::IntTextEntry* text = nullptr);

    using IconPosition = std::function<glm::vec3(const std::string& type)>;
    using AmountText = std::function<const ui::IntTextEntry*(const std::string& type)>;
    // All prizes, one after another, in their order.
    engine::Sequence Claim(const std::vector<net::Prize>& prizes, const IconPosition& iconPosition,
                           const AmountText& amountText = {});

private:
    session::IProfileModel& _profile;
    ParticlesAnimator& _particles;
    const shell::CommonAnimationParameters& _parameters;
};

} // namespace cardroom::economy
