/*
 * Extends the base text with the room; without data, "JoinRoom: " ends it.
 */
#include "net/bodies/WelcomeUserCallbackBody.h"

namespace cardroom::net {

std::string WelcomeUserCallbackBody::ToString() const {
    return BaseWebsocketReceiveBody::ToString() + ", JoinRoom: " + (data ? data->ToString() : std::string());
}

} // namespace cardroom::net
