#pragma once

#include "match/records/PlayedCardType.h"
#include "match/records/ValidCardData.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace cardroom::autoplay {

// A move the policy chose, as the player makes it: the hand card to tap (an attack, a defence, a swap), the
// table card a defence beats, or neither for the take and pass buttons.
struct ChosenMove {
    match::PlayedCardType type = match::PlayedCardType::Attack;
    std::string card;
    std::string target;

    bool operator==(const ChosenMove&) const = default;
};

// The turn of the player as the policy sees it: the server's playable cards, the player's side of the round.
struct Turn {
    const std::vector<match::ValidCardData>& playable;
    // The player defends this round (else he is the acting attacker).
    bool defending = false;
    // Nothing is on the table yet (a new round): an attacker must lay a card.
    bool newRound = false;
};

// A simple player who plays on, chosen from the server's playable cards only. The acting attacker lays a
// random playable card (always when the round is new, else in six of ten turns) or passes; with nothing to
// add he does nothing (the server passes for him). The defender takes in one of ten turns, or when he can
// neither beat nor swap; else he lays a random card that can, swapping it in half the cases where both are
// possible, beating a random target of it otherwise. The same seed gives the same choices for the same turns.
class MovePolicy {
public:
    explicit MovePolicy(std::uint64_t seed) : _random(seed) {}

    std::optional<ChosenMove> Choose(const Turn& turn);

    // Whether the move is made by two taps: the card is picked and its target (or the swap slot) tapped,
    // because it has a choice; a card with one way to be laid goes on the table at the first tap.
    static bool NeedsSecondTap(const std::vector<match::ValidCardData>& playable, match::PlayedCardType type,
                               const std::string& card);

private:
    std::size_t Pick(std::size_t count);
    bool Chance(double probability);

    std::mt19937_64 _random;
};

} // namespace cardroom::autoplay
