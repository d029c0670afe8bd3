#pragma once

namespace cardroom::lobby {

// Where the lobby sends a player who cannot pay for the game he chose: the bonus game's silver checked
// before asking, and the server's refusal for lack of gold. Bound in the lobby scene; the economy's
// not-enough pop-ups take this place when they are bound instead of the plain message.
class INotEnoughCurrencyPopups {
public:
    virtual ~INotEnoughCurrencyPopups() = default;
    virtual void OpenNotEnoughGold() = 0;
    virtual void OpenNotEnoughSilver() = 0;
};

} // namespace cardroom::lobby
