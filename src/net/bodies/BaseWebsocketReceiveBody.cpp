/*
 * Builds the base debug text from the decoded event code alone.
 */
#include "net/bodies/BaseWebsocketReceiveBody.h"

namespace cardroom::net {

std::string BaseWebsocketReceiveBody::ToString() const {
    return "Event: " + std::to_string(evnt);
}

} // namespace cardroom::net
