#pragma once

#include "engine/json/Json.h"

#include <string>
#include <vector>

namespace cardroom::match {

// Whose move it is. The acting player attacks when nextUser differs from defender and defends when they
// match.
struct NextUserData {
    std::string nextUser;               // user id of the player who must act now
    std::vector<std::string> attackers; // user ids of this round's attackers
    std::string defender;               // user id of this round's defender
    float timeout = 0;                  // the acting player's time, in milliseconds

    NextUserData() = default;
    NextUserData(std::string nextUser, std::vector<std::string> attackers, std::string defender,
                 float timeout);
    NextUserData(const NextUserData& other) = default;
    NextUserData& operator=(const NextUserData& other) = default;

    // "Next User: u1, Attackers: u1,u3, Defender: u2, Timeout: 15000"
    std::string ToString() const;

    bool operator==(const NextUserData&) const = default;

    CARDROOM_JSON(NextUserData, CARDROOM_FIELD(nextUser), CARDROOM_FIELD(attackers), CARDROOM_FIELD(defender),
                  CARDROOM_FIELD(timeout))
};

} // namespace cardroom::match
