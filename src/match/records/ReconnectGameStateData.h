#pragma once

#include "engine/json/Json.h"
#include "match/records/CardSuit.h"
#include "match/records/TurnDataCard.h"
#include "match/records/ValidCardData.h"
#include "match/records/UserInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cardroom::match {

// The whole table as the server sends it after a reconnect.
struct ReconnectGameStateData {
    std::vector<std::string> userCards;    // the player's hand
    std::vector<ValidCardData> validCards; // playable cards, when it is the player's move
    std::int32_t validAction = 0;          // carried, not used
    std::vector<TurnDataCard> attackCards; // the table
    std::string trump;                     // trump card code
    CardSuit trumpSuit = CardSuit::Hearts;
    std::int32_t deck = 0; // cards left in the deck
    std::vector<std::string> attackers;
    std::string defender;
    std::int32_t playState = 0; // carried, not used
    std::string nextUser;       // who must act
    float timeout = 0;          // that player's time, in milliseconds
    std::string roomId;         // carried, not used
    std::vector<match::UserInfo> usersInfo;
    std::vector<std::string> connectedUsers; // user ids of connected players
    std::vector<std::string> users;          // user ids of the players

    bool operator==(const ReconnectGameStateData&) const = default;

    CARDROOM_JSON(ReconnectGameStateData, CARDROOM_FIELD(userCards), CARDROOM_FIELD(validCards),
                  CARDROOM_FIELD(validAction), CARDROOM_FIELD(attackCards), CARDROOM_FIELD(trump),
                  CARDROOM_FIELD(trumpSuit), CARDROOM_FIELD(deck), CARDROOM_FIELD(attackers),
                  CARDROOM_FIELD(defender), CARDROOM_FIELD(playState), CARDROOM_FIELD(nextUser),
                  CARDROOM_FIELD(timeout), CARDROOM_FIELD(roomId), CARDROOM_FIELD(usersInfo),
                  CARDROOM_FIELD(connectedUsers), CARDROOM_FIELD(users))
};

} // namespace cardroom::match
