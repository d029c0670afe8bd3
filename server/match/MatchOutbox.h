#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace cardroom::server::match {

// What the match flow sends, as the realtime hub offers it: a publication on a user's client channel
// ("user_<id>_client") or a room's ("room_<id>_client"), and the end of a user's room subscriptions.
// The server implements it over the hub (HubBinding); unit tests record the publications.
class IMatchOutbox {
public:
    virtual ~IMatchOutbox() = default;
    virtual void SendToUser(std::string_view userId, const nlohmann::json& data) = 0;
    virtual void SendToRoom(std::string_view roomId, const nlohmann::json& data) = 0;
    virtual void RemoveUserFromRoom(std::string_view userId, std::string_view roomId) = 0;
};

} // namespace cardroom::server::match
