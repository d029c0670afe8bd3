#pragma once

#include "server/rules/Game.h"
#include "server/storage/Records.h"

#include <optional>
#include <string>
#include <vector>

namespace cardroom::server::match {

// A deal recomputed from its revealed values: whether the seed and salt give the commitment, the seats'
// hands, the trump and the deck in drawing order, and, with the moves, whether they replay as a whole game.
struct DealCheck {
    bool commitmentMatches = false;
    std::string error; // why the values could not be read; empty when they could
    std::vector<std::string> seats;
    std::vector<std::vector<rules::Card>> hands;
    rules::Card trump;
    std::vector<rules::Card> deck;
    int movesReplayed = 0;
    bool movesComplete = false; // every stored move was accepted and the game is over
    std::vector<int> positions;

    bool Verified() const { return error.empty() && commitmentMatches; }
};

DealCheck CheckDeal(const storage::DealRecord& record);

} // namespace cardroom::server::match
