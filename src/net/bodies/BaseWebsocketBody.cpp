/*
 * Builds the JSON and text forms shared by published bodies.
 */
#include "net/bodies/BaseWebsocketBody.h"

#include <utility>

namespace cardroom::net {

BaseWebsocketBody::BaseWebsocketBody(std::int32_t evnt, std::string eventName)
    : evnt(evnt), eventName(std::move(eventName)) {
}

engine::json::Ordered BaseWebsocketBody::ToJsonObject() const {
    // *this is statically the base here, so a derived body overrides this to write its own keys.
    return engine::json::ToJson(*this);
}

std::string BaseWebsocketBody::ToString() const {
    return "Event: " + std::to_string(evnt) + ", EventName: " + eventName;
}

} // namespace cardroom::net
