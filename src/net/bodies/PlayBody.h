#pragma once

#include "match/records/PlayedCardType.h"
#include "net/bodies/BaseWebsocketBody.h"
#include "net/bodies/ClientEventCodes.h"

#include <optional>
#include <string>

namespace cardroom::net {

// "roomChannel.play" (8): the player's move, published on the room channel.
struct PlayBody : BaseWebsocketBody {
    static constexpr std::int32_t Code = CodeOf(ClientEvent::Play);
    static constexpr const char* Name = "roomChannel.play";

    std::optional<std::string> card;   // the card laid; none for Take and Pass
    std::optional<std::string> target; // the table card it beats; none unless a Defence
    std::optional<std::string> userId;
    std::optional<std::string> roomId;
    std::int32_t type = 0; // a match::PlayedCardType value

    PlayBody();
    PlayBody(std::optional<std::string> card, std::optional<std::string> target, std::string userId,
             std::string roomId, match::PlayedCardType type);

    // `type` as the enumeration.
    match::PlayedCardType PlayedCardType() const { return static_cast<match::PlayedCardType>(type); }

    engine::json::Ordered ToJsonObject() const override;

    // "UsersPlayedCard -> Card: h6, Target: , UserId: u1, RoomId:  r1, Type: 1"
    std::string ToString() const override;

    CARDROOM_JSON(PlayBody, CARDROOM_FIELD_KEY(evnt, "event"), CARDROOM_FIELD(eventName),
                  CARDROOM_FIELD(card), CARDROOM_FIELD(target), CARDROOM_FIELD(userId),
                  CARDROOM_FIELD(roomId), CARDROOM_FIELD(type))
};

} // namespace cardroom::net
