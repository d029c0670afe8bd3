#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cardroom::server::net {

// The realtime channel names: "user_<id>_client" / "user_<id>_server" and "room_<id>_client" /
// "room_<id>_server".
// "_client" channels carry server-to-client publications (clients subscribe to them); "_server" channels
// carry what clients publish to the server.
struct ChannelName {
    enum class Scope { User, Room };
    enum class Direction { Client, Server };

    Scope scope = Scope::User;
    Direction direction = Direction::Client;
    std::string id; // the user id or the room id, never empty

    // Parses a channel name; none for anything else (an empty id, an unknown prefix or suffix).
    static std::optional<ChannelName> Parse(std::string_view name);
    std::string ToString() const;
};

std::string UserClientChannel(std::string_view userId);
std::string UserServerChannel(std::string_view userId);
std::string RoomClientChannel(std::string_view roomId);
std::string RoomServerChannel(std::string_view roomId);

} // namespace cardroom::server::net
