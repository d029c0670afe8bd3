#pragma once

#include <cstdint>

namespace cardroom::net {

// Codes of the first two events the client publishes on its user channel.
enum class UserChannelEmittingEvents : std::int32_t {
    Welcome = 0,
    FindRoom = 1,
};

} // namespace cardroom::net
