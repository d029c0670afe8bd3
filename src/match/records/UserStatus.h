#pragma once

#include <cstdint>

namespace cardroom::match {

// A seated player's connection; carried as a plain integer in UserConnectionData.status.
enum class UserStatus : std::int32_t {
    Connected = 0,
    Disconnected = 1,
    LeftGame = 2,
};

} // namespace cardroom::match
