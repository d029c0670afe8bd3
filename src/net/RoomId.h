#pragma once

#include <cstddef>
#include <string_view>

namespace cardroom::net {

// A room id as the server hands it out and as it goes into the channel names "room_<id>_client" and
// "room_<id>_server": 1 to MaxRoomIdLength characters of letters, digits, '-' and '_'. Anything else
// (empty, megabytes long, a name with '/' or blanks) is not a room, and the client neither keeps nor
// subscribes it.
inline constexpr std::size_t MaxRoomIdLength = 64;

constexpr bool IsRoomId(std::string_view id) {
    if (id.empty() || id.size() > MaxRoomIdLength) {
        return false;
    }
    for (char c : id) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '-' || c == '_';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

} // namespace cardroom::net
