/*
 * Declares the outgoing request for playable cards, identified by a constant code and name and
 * filled with a room and a user.
 */
#pragma once

#include "net/bodies/BaseWebsocketBody.h"
#include "net/bodies/ClientEventCodes.h"

#include <optional>
#include <string>

namespace cardroom::net {

// "userChannel.validCards" (10): asks for the playable cards of the player's hand; answered by ValidCards.
struct ValidCardsBody : BaseWebsocketBody {
    // The request's code is 10, while its answer arrives as 5 in WebsocketHandlingEvents.
    static constexpr std::int32_t Code = CodeOf(ClientEvent::ValidCards);
    static constexpr const char* Name = "userChannel.validCards";

    std::optional<std::string> roomId;
    std::optional<std::string> userId;

    ValidCardsBody();
    ValidCardsBody(std::string roomId, std::string userId);

    engine::json::Ordered ToJsonObject() const override;

    // evnt is written under the key "event"; the other fields use their own names.
    CARDROOM_JSON(ValidCardsBody, CARDROOM_FIELD_KEY(evnt, "event"), CARDROOM_FIELD(eventName),
                  CARDROOM_FIELD(roomId), CARDROOM_FIELD(userId))
};

} // namespace cardroom::net
