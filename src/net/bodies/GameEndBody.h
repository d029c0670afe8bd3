#pragma once

#include "match/records/GameEndPrize.h"
#include "net/bodies/BaseWebsocketReceiveBody.h"

#include <cstdint>

namespace cardroom::net {

// GameEndData (32): this player's game is over (others may still play).
struct GameEndBody : BaseWebsocketReceiveBody {
    bool isWinner = false;
    std::int32_t position = 0;
    match::GameEndPrize prize;

    CARDROOM_JSON(GameEndBody, CARDROOM_FIELD_KEY(evnt, "event"), CARDROOM_FIELD(isWinner),
                  CARDROOM_FIELD(position), CARDROOM_FIELD(prize))
};

} // namespace cardroom::net
