#pragma once

#include <string_view>

namespace cardroom::match {

// The room types as they travel on the wire (FindRoomBody.roomType, JoinRoomBody.roomType,
// RoundEndData.roomType) and as the keys of the room catalogue.
struct RoomType {
    static constexpr std::string_view Small = "small";
    static constexpr std::string_view Medium = "medium";
    static constexpr std::string_view Big = "big";
    static constexpr std::string_view Bonus = "bonus";
};

} // namespace cardroom::match
