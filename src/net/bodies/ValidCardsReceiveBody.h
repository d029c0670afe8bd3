#pragma once

#include "match/records/ValidCardData.h"
#include "net/bodies/BaseWebsocketReceiveBody.h"

#include <vector>

namespace cardroom::net {

// ValidCards (5): the cards of the player's hand that may be played now.
struct ValidCardsReceiveBody : BaseWebsocketReceiveBody {
    std::vector<match::ValidCardData> cards;

    CARDROOM_JSON(ValidCardsReceiveBody, CARDROOM_FIELD_KEY(evnt, "event"), CARDROOM_FIELD(cards))
};

} // namespace cardroom::net
