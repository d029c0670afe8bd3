#pragma once

#include "match/records/DeckData.h"
#include "match/records/NextUserData.h"
#include "net/bodies/BaseWebsocketReceiveBody.h"
#include "session/UserInfo.h"

#include <string>
#include <vector>

namespace cardroom::net {

// OpenFirstCard (9): the first deal of a game.
struct StartGameBody : BaseWebsocketReceiveBody {
    match::DeckData deckData;
    match::NextUserData nextUserData;
    std::vector<session::UserInfo> usersInfo;
    std::string roomId;
    std::string roomType;

    CARDROOM_JSON(StartGameBody, CARDROOM_FIELD_KEY(evnt, "event"), CARDROOM_FIELD(deckData),
                  CARDROOM_FIELD(nextUserData), CARDROOM_FIELD(usersInfo), CARDROOM_FIELD(roomId),
                  CARDROOM_FIELD(roomType))
};

} // namespace cardroom::net
