/*
 * Connects the match service and the realtime hub in both directions: the outbox forwards messages
 * and room removals to the hub, and the registered callbacks carry the hub's events and seat
 * questions to the service.
 */
#include "server/match/HubBinding.h"

#include "server/match/MatchService.h"
#include "server/net/RealtimeHub.h"

namespace cardroom::server::match {

void HubOutbox::SendToUser(std::string_view userId, const nlohmann::json& data) {
    _hub.SendToUser(userId, data);
}

void HubOutbox::SendToRoom(std::string_view roomId, const nlohmann::json& data) {
    _hub.SendToRoom(roomId, data);
}

void HubOutbox::RemoveUserFromRoom(std::string_view userId, std::string_view roomId) {
    _hub.RemoveUserFromRoom(userId, roomId);
}

void BindToHub(MatchService& service, net::RealtimeHub& hub) {
    net::RealtimeHub::GameEvents events;
    events.onUserConnected = [&service](const std::string& userId) { service.OnUserConnected(userId); };
    events.onUserDisconnected = [&service](const std::string& userId) { service.OnUserDisconnected(userId); };
    events.onPublish = [&service](const std::string& userId, const std::string& channel,
                                  const nlohmann::json& data) { service.OnPublish(userId, channel, data); };
    events.isSeated = [&service](const std::string& userId, const std::string& roomId) {
        return service.IsSeated(userId, roomId);
    };
    // The callbacks hold only a reference to the service. As main destroys the service before the
    // hub, it first replaces them with an empty set.
    hub.SetGameEvents(std::move(events));
}

} // namespace cardroom::server::match
