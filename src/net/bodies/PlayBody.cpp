/*
 * Builds the outgoing move and its debug text, keeping the move's kind as a plain integer.
 */
#include "net/bodies/PlayBody.h"

#include <utility>

namespace cardroom::net {

PlayBody::PlayBody() : BaseWebsocketBody(Code, Name) {
}

// In the initialiser `type` means the parameter, so the enumeration is cast to the integer that
// the field stores.
PlayBody::PlayBody(std::optional<std::string> card, std::optional<std::string> target, std::string userId,
                   std::string roomId, match::PlayedCardType type)
    : BaseWebsocketBody(Code, Name), card(std::move(card)), target(std::move(target)),
      userId(std::move(userId)), roomId(std::move(roomId)), type(static_cast<std::int32_t>(type)) {
}

engine::json::Ordered PlayBody::ToJsonObject() const {
    return engine::json::ToJson(*this);
}

// An absent value prints as nothing, so it looks the same as an empty string.
std::string PlayBody::ToString() const {
    return "UsersPlayedCard -> Card: " + card.value_or("") + ", Target: " + target.value_or("") +
           ", UserId: " + userId.value_or("") + ", RoomId:  " + roomId.value_or("") +
           ", Type: " + std::to_string(type);
}

} // namespace cardroom::net
