#pragma once

#include "match/records/DeckData.h"
#include "match/records/NextUserData.h"
#include "match/records/PlayedCardData.h"
#include "match/records/RoundEndData.h"
#include "match/records/TurnDataCard.h"
#include "match/records/UserConnectionData.h"
#include "net/bodies/BaseWebsocketReceiveBody.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cardroom::net {

// PlayedCard (7): a move as the server confirms it to everybody, with the table after it.
struct PlayedCardBody : BaseWebsocketReceiveBody {
    std::int32_t actionIndex = 0;
    std::int32_t roundIndex = 0;
    match::NextUserData nextUserData;
    match::PlayedCardData playedCardData;
    std::vector<match::TurnDataCard> turnData;
    std::optional<match::RoundEndData> roundEndData; // present when this move ended the round
    match::DeckData deckData;
    match::UserConnectionData userData;
    // In the game's last move only: the deal's seed and salt (hexadecimal) that StartGameBody.dealHash
    // committed to.
    std::optional<std::string> dealSeed;
    std::optional<std::string> dealSalt;

    CARDROOM_JSON(PlayedCardBody, CARDROOM_FIELD_KEY(evnt, "event"), CARDROOM_FIELD(actionIndex),
                  CARDROOM_FIELD(roundIndex), CARDROOM_FIELD(nextUserData), CARDROOM_FIELD(playedCardData),
                  CARDROOM_FIELD(turnData), CARDROOM_FIELD(roundEndData), CARDROOM_FIELD(deckData),
                  CARDROOM_FIELD(userData), CARDROOM_FIELD(dealSeed), CARDROOM_FIELD(dealSalt))
};

} // namespace cardroom::net
