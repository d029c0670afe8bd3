#pragma once

#include "server/net/ChannelBus.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace cardroom::server::net {

// One realtime connection as the hub sees it (a SocketCluster socket bound to the user of its token).
class IRealtimePeer {
public:
    virtual ~IRealtimePeer() = default;
    virtual const std::string& UserId() const = 0;
    // Queues one whole frame text for this socket. Must not call back into the hub.
    virtual void SendText(std::shared_ptr<const std::string> frame) = 0;
};

// Why the hub refused a subscription or a publication; sent back as the error of the acknowledgement.
struct RealtimeRefusal {
    std::string name;
    std::string message;
};

// The channel broker between the SocketCluster sockets and the game layer. Lives on the server's one thread
// (EventLoop): every call below, and every callback it makes, happens there.
//
// Access rules. A socket may subscribe to its own user's client channel ("user_<id>_client") and to the
// client channel of a room its user is seated in ("room_<roomId>_client"), and may publish only on its own
// user's server channel and on the server channel of a room its user is seated in. A publication must be a
// JSON object; a "userId"/"userid" key in it must be the socket's user, and a "roomId" key in a room
// publication must be that room. Seating is asked of the game layer through `GameEvents::isSeated`.
class RealtimeHub {
public:
    struct GameEvents {
        // The user's first socket finished its handshake / the user's last socket closed.
        std::function<void(const std::string& userId)> onUserConnected;
        std::function<void(const std::string& userId)> onUserDisconnected;
        // A publication on a "_server" channel that passed the access rules. `channel` is the full name.
        std::function<void(const std::string& userId, const std::string& channel, const nlohmann::json& data)>
            onPublish;
        // Whether the user is seated in the room (may subscribe to and publish on its channels).
        std::function<bool(const std::string& userId, const std::string& roomId)> isSeated;
    };

    void SetGameEvents(GameEvents events) { _events = std::move(events); }
    // Sends publications through `bus` (which must outlive the hub's use) instead of delivering them here.
    void UseBus(IChannelBus* bus) { _bus = bus; }

    // --- Operations of the game layer ---

    // Sends {"event":"#publish","data":{"channel":channel,"data":data}} to every socket subscribed to
    // `channel` (through the bus when there is one).
    void Publish(const std::string& channel, const nlohmann::json& data);
    // A publication frame for this node's own subscribers of `channel` (what a bus brings in).
    void DeliverToLocalSubscribers(const std::string& channel,
                                   const std::shared_ptr<const std::string>& frame);
    // Publishes on "user_<userId>_client" / "room_<roomId>_client".
    void SendToUser(std::string_view userId, const nlohmann::json& data);
    void SendToRoom(std::string_view roomId, const nlohmann::json& data);
    // Drops the subscriptions of every socket of `userId` to the room's client channel (after the user left
    // the room) and tells each socket with a "#kickOut" event.
    void RemoveUserFromRoom(std::string_view userId, std::string_view roomId);
    bool IsUserConnected(std::string_view userId) const;
    std::size_t SubscriberCount(std::string_view channel) const;

    // --- Operations of the sockets ---

    void Attach(IRealtimePeer& peer);
    // Drops every subscription of the peer; safe for a peer that was never attached.
    void Detach(IRealtimePeer& peer);
    std::optional<RealtimeRefusal> Subscribe(IRealtimePeer& peer, std::string_view channel);
    // Unsubscribing from a channel the peer is not subscribed to is not an error.
    void Unsubscribe(IRealtimePeer& peer, std::string_view channel);
    std::optional<RealtimeRefusal> PublishFrom(IRealtimePeer& peer, std::string_view channel,
                                               const nlohmann::json& data);

private:
    bool IsSeated(const std::string& userId, const std::string& roomId) const;
    void DropSubscription(IRealtimePeer& peer, const std::string& channel);

    void AddSubscriber(IRealtimePeer& peer, std::string_view channel);

    GameEvents _events;
    IChannelBus* _bus = nullptr;
    std::map<std::string, std::vector<IRealtimePeer*>, std::less<>> _subscribers;
    std::map<IRealtimePeer*, std::set<std::string, std::less<>>> _peerChannels;
    std::map<std::string, std::vector<IRealtimePeer*>, std::less<>> _userPeers;
};

} // namespace cardroom::server::net
