#pragma once

namespace cardroom::shell {

// Animation values shared by the currency animations of the end-of-game and reward screens.
class CommonAnimationParameters {
public:
    explicit CommonAnimationParameters(float currenciesAnimationDuration = 1.75f)
        : _currenciesAnimationDuration(currenciesAnimationDuration) {}

    float CurrenciesAnimationDuration() const { return _currenciesAnimationDuration; }

private:
    float _currenciesAnimationDuration;
};

} // namespace cardroom::shell
