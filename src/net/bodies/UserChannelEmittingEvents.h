#pragma once

#include "net/bodies/ClientEventCodes.h"

#include <cstdint>

namespace cardroom::net {

// Codes of the first two events the client publishes on its user channel.
enum class UserChannelEmittingEvents : std::int32_t {
    Welcome = CodeOf(ClientEvent::Welcome),
    FindRoom = CodeOf(ClientEvent::FindRoom),
};

} // namespace cardroom::net
