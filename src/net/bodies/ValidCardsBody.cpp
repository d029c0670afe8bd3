/*
 * Both constructors fix the event code and name; ids that are not passed in stay without a value,
 * not as empty strings.
 */
#include "net/bodies/ValidCardsBody.h"

#include <utility>

namespace cardroom::net {

ValidCardsBody::ValidCardsBody() : BaseWebsocketBody(Code, Name) {
}

ValidCardsBody::ValidCardsBody(std::string roomId, std::string userId)
    : BaseWebsocketBody(Code, Name), roomId(std::move(roomId)), userId(std::move(userId)) {
}

engine::json::Ordered ValidCardsBody::ToJsonObject() const {
    return engine::json::ToJson(*this);
}

} // namespace cardroom::net
