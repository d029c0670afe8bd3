#pragma once

#include "server/match/MatchOutbox.h"

namespace cardroom::server::net {
class RealtimeHub;
}

namespace cardroom::server::match {

class MatchService;

// The match flow's outbound side over the realtime hub.
class HubOutbox final : public IMatchOutbox {
public:
    explicit HubOutbox(net::RealtimeHub& hub) : _hub(hub) {}
    void SendToUser(std::string_view userId, const nlohmann::json& data) override;
    void SendToRoom(std::string_view roomId, const nlohmann::json& data) override;
    void RemoveUserFromRoom(std::string_view userId, std::string_view roomId) override;

private:
    net::RealtimeHub& _hub;
};

// Hands the hub's connections, publications and seating questions to the match service. Both must outlive the
// hub's use of the events.
void BindToHub(MatchService& service, net::RealtimeHub& hub);

} // namespace cardroom::server::match
