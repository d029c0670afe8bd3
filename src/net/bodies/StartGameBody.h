#pragma once

#include "match/records/DeckData.h"
#include "match/records/NextUserData.h"
#include "net/bodies/BaseWebsocketReceiveBody.h"
#include "match/records/UserInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace cardroom::net {

// OpenFirstCard (9): the first deal of a game.
struct StartGameBody : BaseWebsocketReceiveBody {
    match::DeckData deckData;
    match::NextUserData nextUserData;
    std::vector<match::UserInfo> usersInfo;
    std::string roomId;
    std::string roomType;
    // The server's commitment to the deal: SHA-256 of the deal's seed and salt (hexadecimal), revealed in the
    // game's last PlayedCard. Absent from servers that do not commit.
    std::optional<std::string> dealHash;

    CARDROOM_JSON(StartGameBody, CARDROOM_FIELD_KEY(evnt, "event"), CARDROOM_FIELD(deckData),
                  CARDROOM_FIELD(nextUserData), CARDROOM_FIELD(usersInfo), CARDROOM_FIELD(roomId),
                  CARDROOM_FIELD(roomType), CARDROOM_FIELD(dealHash))
};

} // namespace cardroom::net
