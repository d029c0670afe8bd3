/*
 * Turns the server's playable cards into a random move for the side the player is on, and tells
 * whether that move takes one tap or two. Choose makes its draws from one seeded generator through
 * Pick and Chance, so adding, dropping or reordering a draw can change the later choices of the
 * same seed. NeedsSecondTap draws nothing and looks the chosen card up in the list again.
 */
#include "autoplay/MovePolicy.h"

namespace cardroom::autoplay {

using match::PlayedCardType;

// The count must be at least 1: with 0, count - 1 wraps round to the largest size_t. Choose rules
// out an empty list before each call.
std::size_t MovePolicy::Pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(_random);
}

bool MovePolicy::Chance(double probability) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(_random) < probability;
}

std::optional<ChosenMove> MovePolicy::Choose(const Turn& turn) {
    const auto& valid = turn.playable;
    if (!turn.defending) {
        if (valid.empty()) {
            return std::nullopt;
        }
        if (turn.newRound || Chance(0.6)) {
            return ChosenMove{PlayedCardType::Attack, valid[Pick(valid.size())].card, ""};
        }
        return ChosenMove{PlayedCardType::Pass, "", ""};
    }
    std::vector<const match::ValidCardData*> layable;
    for (const auto& card : valid) {
        if (card.canSwap || (card.targets && !card.targets->empty())) {
            layable.push_back(&card);
        }
    }
    if (layable.empty() || Chance(0.1)) {
        return ChosenMove{PlayedCardType::Take, "", ""};
    }
    const auto& card = *layable[Pick(layable.size())];
    const bool hasTargets = card.targets && !card.targets->empty();
    if (card.canSwap && (!hasTargets || Chance(0.5))) {
        return ChosenMove{PlayedCardType::Swapped, card.card, ""};
    }
    // The targets cannot be empty here: a card that can only be swapped has returned above.
    return ChosenMove{PlayedCardType::Defence, card.card, (*card.targets)[Pick(card.targets->size())]};
}

bool MovePolicy::NeedsSecondTap(const std::vector<match::ValidCardData>& playable, PlayedCardType type,
                                const std::string& card) {
    if (type != PlayedCardType::Defence && type != PlayedCardType::Swapped) {
        return false;
    }
    for (const auto& entry : playable) {
        if (entry.card == card) {
            const std::size_t targets = entry.targets ? entry.targets->size() : 0;
            // Two targets, or one target beside a swap, leave a choice; one target alone or a swap
            // alone does not.
            return targets > 1 || (entry.canSwap && targets >= 1);
        }
    }
    return false;
}

} // namespace cardroom::autoplay
