#pragma once

#include "net/bodies/BaseWebsocketReceiveBody.h"

#include <string>
#include <vector>

namespace cardroom::net {

// GetCards (4): the player's hand after a deal, and which of its cards were just drawn.
struct GetCardsBody : BaseWebsocketReceiveBody {
    std::vector<std::string> cards;
    std::vector<std::string> newCards;

    CARDROOM_JSON(GetCardsBody, CARDROOM_FIELD_KEY(evnt, "event"), CARDROOM_FIELD(cards),
                  CARDROOM_FIELD(newCards))
};

} // namespace cardroom::net
