#pragma once

#include "engine/json/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace cardroom::match {

// The player's own hand.
struct UserCardData {
    std::vector<std::string> cards;                   // every card the player holds, in hand order
    std::optional<std::vector<std::string>> newCards; // those just drawn; may be absent

    UserCardData() = default;
    UserCardData(std::vector<std::string> cards, std::optional<std::vector<std::string>> newCards);
    UserCardData(const UserCardData& other) = default;
    UserCardData& operator=(const UserCardData& other) = default;

    // The cards joined by ",", a line feed, the new cards joined by ",".
    std::string ToString() const;

    bool operator==(const UserCardData&) const = default;

    CARDROOM_JSON(UserCardData, CARDROOM_FIELD(cards), CARDROOM_FIELD(newCards))
};

} // namespace cardroom::match
