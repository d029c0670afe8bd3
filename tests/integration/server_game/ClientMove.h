#pragma once

// How the simulated players of the integration tests and the load test choose a move from the server's
// playable-card list, the way a person at the client would: defend with the first card that beats something,
// or take; open an empty table with the first playable card; otherwise pass. Null when there is nothing to
// send: asked to add a card with none to add, the player is passed for by the server.

#include <nlohmann/json.hpp>

#include <string>

namespace cardroom::tests {

inline nlohmann::json ClientMove(const nlohmann::json& validCards, const nlohmann::json& nextUserData,
                                 bool tableEmpty, const std::string& userId, const std::string& roomId) {
    nlohmann::json move = {{"event", 8},       {"eventName", "roomChannel.play"},
                           {"userId", userId}, {"roomId", roomId},
                           {"card", nullptr},  {"target", nullptr},
                           {"type", 5}};
    if (nextUserData.value("defender", "") == userId) {
        move["type"] = 4;
        for (const auto& card : validCards) {
            if (card["targets"].is_array() && !card["targets"].empty()) {
                move["type"] = 2;
                move["card"] = card["card"];
                move["target"] = card["targets"][0];
                break;
            }
        }
    } else if (!tableEmpty && validCards.empty()) {
        return nullptr;
    } else if (tableEmpty && !validCards.empty()) {
        move["type"] = 1;
        move["card"] = validCards[0]["card"];
    }
    return move;
}

} // namespace cardroom::tests
