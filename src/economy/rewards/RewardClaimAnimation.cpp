/*
 * Turns granted prizes into one sequence that raises the balances, empties the amount texts and
 * flies the particles. Claim builds one step per prize and appends it; within a step the three
 * parts start together. Icon positions, texts and HUD targets are looked up while building, but
 * the balance is read through a getter by the tween. The profile, the particles and the text
 * objects must therefore live until the sequence has ended.
 */
#include "economy/rewards/RewardClaimAnimation.h"

#include <stdexcept>

#include "economy/rewards/RewardType.h"
#include "engine/tween/Tween.h"

namespace cardroom::economy {

engine::Sequence RewardClaimAnimation::GetRewardTweenForRewardType(const net::Prize& prize, glm::vec3 from,
                                                                   const ui::IntTextEntry* text) {
    const float duration = _parameters.CurrenciesAnimationDuration();
    engine::ReactiveProperty<std::int32_t>* balance = nullptr;
    engine::Sequence flight;
    if (prize.type == RewardType::Gold) {
        balance = &_profile.Gold();
        flight = _particles.AnimateGoldsToHud(from, duration);
    } else if (prize.type == RewardType::Silver) {
        balance = &_profile.Silver();
        flight = _particles.AnimateSilversToHud(from, duration);
    } else if (prize.type == RewardType::Crystal) {
        balance = &_profile.Crystal();
        flight = _particles.AnimateCrystalsToHud(from, duration);
    } else if (prize.type == RewardType::Xp) {
        balance = &_profile.Xp();
        flight = _particles.AnimateXpsToHud(from, duration);
    } else {
        throw std::invalid_argument("There is no RewardType: " + prize.type);
    }
    // With a balance of 100 and prizes of 25 and 10 in one currency, the first step counts from
    // 100 to 125 and the second from 125 to 135.
    engine::Sequence step = engine::Sequence::Create();
    // By the amount from the balance the step starts on (an earlier prize of the same currency has landed by
    // then), through every integer, so that the HUD counter follows each one at once.
    step.Insert(0.0f, engine::Tween::To([balance] { return balance->Value(); },
                                        [balance](std::int32_t value) { balance->SetValue(value); }, prize.amount,
                                        duration)
                          .SetRelative(true)
                          .SetEase(engine::Ease::Linear));
    if (text != nullptr && text->_text != nullptr) {
        // A prize without an amount text (0 or below) counts down from 0.
        if (prize.amount <= 0) {
            text->SetValue(0);
        }
        engine::Tween countDown = text->TweenTo(0, duration, engine::Ease::Linear);
        // The callback keeps its own copy of the entry, as it runs long after this method has
        // returned; it removes the "0" left by the count.
        countDown.OnComplete([entry = *text] { entry.SetText(""); });
        step.Insert(0.0f, countDown);
    }
    // The flight outlasts the count by one particle delay and so sets the step's length; without
    // particles the step ends with the count.
    step.Insert(0.0f, flight);
    return step;
}

engine::Sequence RewardClaimAnimation::Claim(const std::vector<net::Prize>& prizes, const IconPosition& iconPosition,
                                             const AmountText& amountText) {
    engine::Sequence claim = engine::Sequence::Create();
    for (const net::Prize& prize : prizes) {
        // Appended, not overlapped, because prizes of one currency share both balance and
        // particles. Without the callbacks, flights start at the world origin and no text counts
        // down.
        claim.Append(GetRewardTweenForRewardType(prize, iconPosition ? iconPosition(prize.type) : glm::vec3(0.0f),
                                                 amountText ? amountText(prize.type) : nullptr));
    }
    return claim;
}

} // namespace cardroom::economy
