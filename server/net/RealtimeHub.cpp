/*
 * Delivers JSON messages to connected sockets by channel and decides which channels a socket may
 * read or write. Three maps must stay in step: subscribers by channel, channels by socket and
 * sockets by user. Attach comes first, since Subscribe and PublishFrom refuse a socket without an
 * entry. With a bus, Publish hands over the finished frame; without one it calls
 * DeliverToLocalSubscribers, which sends to this hub's own sockets. The maps hold raw pointers, so
 * a peer must be detached before it is destroyed.
 */
#include "server/net/RealtimeHub.h"

#include "engine/log/Log.h"
#include "server/net/Channels.h"

#include <algorithm>

namespace cardroom::server::net {

namespace {

RealtimeRefusal Refuse(std::string message) {
    return RealtimeRefusal{"AccessDeniedError", std::move(message)};
}

std::shared_ptr<const std::string> PublicationFrame(const std::string& channel, const nlohmann::json& data) {
    const nlohmann::json frame = {{"event", "#publish"}, {"data", {{"channel", channel}, {"data", data}}}};
    // Invalid UTF-8 is replaced instead of making dump throw. The text is built once and shared by
    // the receiving sockets.
    return std::make_shared<const std::string>(
        frame.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Game callbacks run inside socket handlers and destructors: a failure is logged and the socket goes on.
template <typename F> void Guarded(const char* what, const std::string& userId, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Realtime: the game failed on ") + what + " of user " + userId + ": " +
                           e.what());
    }
}

void Erase(std::vector<IRealtimePeer*>& peers, IRealtimePeer* peer) {
    peers.erase(std::remove(peers.begin(), peers.end(), peer), peers.end());
}

} // namespace

void RealtimeHub::Publish(const std::string& channel, const nlohmann::json& data) {
    // The bus gets the frame even when this hub has no subscriber of its own.
    if (_bus != nullptr) {
        _bus->Publish(channel, PublicationFrame(channel, data));
        return;
    }
    const auto found = _subscribers.find(channel);
    if (found == _subscribers.end() || found->second.empty()) {
        return;
    }
    DeliverToLocalSubscribers(channel, PublicationFrame(channel, data));
}

void RealtimeHub::DeliverToLocalSubscribers(const std::string& channel,
                                            const std::shared_ptr<const std::string>& frame) {
    const auto found = _subscribers.find(channel);
    if (found == _subscribers.end()) {
        return;
    }
    // Walks a copy, since a SendText that led to Detach would change the list under the loop.
    for (IRealtimePeer* peer : std::vector<IRealtimePeer*>(found->second)) {
        peer->SendText(frame);
    }
}

// Adds without looking for a duplicate; Subscribe calls it just for a channel new to the peer. The
// first subscriber starts the bus listening, and Unlisten follows when the last one leaves.
void RealtimeHub::AddSubscriber(IRealtimePeer& peer, std::string_view channel) {
    auto& peers = _subscribers[std::string(channel)];
    peers.push_back(&peer);
    if (peers.size() == 1 && _bus != nullptr) {
        _bus->Listen(std::string(channel));
    }
}

void RealtimeHub::SendToUser(std::string_view userId, const nlohmann::json& data) {
    Publish(UserClientChannel(userId), data);
}

void RealtimeHub::SendToRoom(std::string_view roomId, const nlohmann::json& data) {
    Publish(RoomClientChannel(roomId), data);
}

// Acts on this hub's sockets of the user and sends the kick straight to those that held the room's
// channel, without the bus.
void RealtimeHub::RemoveUserFromRoom(std::string_view userId, std::string_view roomId) {
    const auto peers = _userPeers.find(userId);
    if (peers == _userPeers.end()) {
        return;
    }
    const std::string channel = RoomClientChannel(roomId);
    const nlohmann::json kick = {{"event", "#kickOut"},
                                 {"data", {{"channel", channel}, {"message", "left the room"}}}};
    const auto frame = std::make_shared<const std::string>(kick.dump());
    for (IRealtimePeer* peer : std::vector<IRealtimePeer*>(peers->second)) {
        const auto channels = _peerChannels.find(peer);
        if (channels != _peerChannels.end() && channels->second.contains(channel)) {
            DropSubscription(*peer, channel);
            peer->SendText(frame);
        }
    }
}

// Answers from this hub's own map and does not ask the bus.
bool RealtimeHub::IsUserConnected(std::string_view userId) const {
    const auto peers = _userPeers.find(userId);
    return peers != _userPeers.end() && !peers->second.empty();
}

std::size_t RealtimeHub::SubscriberCount(std::string_view channel) const {
    const auto found = _subscribers.find(channel);
    return found == _subscribers.end() ? 0 : found->second.size();
}

void RealtimeHub::Attach(IRealtimePeer& peer) {
    if (_peerChannels.contains(&peer)) {
        return;
    }
    // Creates an empty set; this entry is what marks the socket as authenticated for Subscribe and
    // PublishFrom.
    _peerChannels[&peer];
    auto& peers = _userPeers[peer.UserId()];
    peers.push_back(&peer);
    // Two sockets of one user give one event: the second finds a size of 2.
    if (peers.size() == 1 && _events.onUserConnected) {
        Guarded("the connection", peer.UserId(), [&] { _events.onUserConnected(peer.UserId()); });
    }
}

void RealtimeHub::Detach(IRealtimePeer& peer) {
    const auto channels = _peerChannels.find(&peer);
    if (channels == _peerChannels.end()) {
        return;
    }
    // DropSubscription would not do here, as it erases from the very set this loop walks.
    for (const auto& channel : channels->second) {
        const auto subscribers = _subscribers.find(channel);
        if (subscribers != _subscribers.end()) {
            Erase(subscribers->second, &peer);
            if (subscribers->second.empty()) {
                _subscribers.erase(subscribers);
                if (_bus != nullptr) {
                    _bus->Unlisten(channel);
                }
            }
        }
    }
    _peerChannels.erase(channels);
    const std::string userId = peer.UserId();
    const auto peers = _userPeers.find(userId);
    if (peers != _userPeers.end()) {
        Erase(peers->second, &peer);
        if (peers->second.empty()) {
            // Removed before the callback, so a game that asks IsUserConnected from inside it gets
            // false.
            _userPeers.erase(peers);
            if (_events.onUserDisconnected) {
                Guarded("the disconnection", userId, [&] { _events.onUserDisconnected(userId); });
            }
        }
    }
}

// The seat is checked at this moment; losing it later does not end the subscription until
// RemoveUserFromRoom is called. Subscribing again passes the same checks and changes nothing.
std::optional<RealtimeRefusal> RealtimeHub::Subscribe(IRealtimePeer& peer, std::string_view channel) {
    const auto channels = _peerChannels.find(&peer);
    if (channels == _peerChannels.end()) {
        return Refuse("The socket is not authenticated.");
    }
    const auto name = ChannelName::Parse(channel);
    if (!name || name->direction != ChannelName::Direction::Client) {
        return Refuse("Unknown channel.");
    }
    if (name->scope == ChannelName::Scope::User && name->id != peer.UserId()) {
        return Refuse("Another user's channel.");
    }
    if (name->scope == ChannelName::Scope::Room && !IsSeated(peer.UserId(), name->id)) {
        return Refuse("The user is not seated in this room.");
    }
    if (channels->second.emplace(channel).second) {
        AddSubscriber(peer, channel);
    }
    return std::nullopt;
}

void RealtimeHub::Unsubscribe(IRealtimePeer& peer, std::string_view channel) {
    const auto channels = _peerChannels.find(&peer);
    if (channels != _peerChannels.end() && channels->second.contains(channel)) {
        DropSubscription(peer, std::string(channel));
    }
}

// Applies the checks of Subscribe to server channels, then compares the identities named inside
// the body with the socket's user and the channel's room.
std::optional<RealtimeRefusal> RealtimeHub::PublishFrom(IRealtimePeer& peer, std::string_view channel,
                                                        const nlohmann::json& data) {
    if (!_peerChannels.contains(&peer)) {
        return Refuse("The socket is not authenticated.");
    }
    const auto name = ChannelName::Parse(channel);
    if (!name || name->direction != ChannelName::Direction::Server) {
        return Refuse("Publications go to a server channel.");
    }
    if (name->scope == ChannelName::Scope::User && name->id != peer.UserId()) {
        return Refuse("Another user's channel.");
    }
    if (name->scope == ChannelName::Scope::Room && !IsSeated(peer.UserId(), name->id)) {
        return Refuse("The user is not seated in this room.");
    }
    if (!data.is_object()) {
        return RealtimeRefusal{"InvalidMessageError", "A publication must be a JSON object."};
    }
    // Both spellings are checked. Leaving the key out is allowed, but for user "7" the number 7 is
    // refused because it is not a string.
    for (const char* key : {"userId", "userid"}) {
        const auto named = data.find(key);
        if (named != data.end() &&
            (!named->is_string() || named->get_ref<const std::string&>() != peer.UserId())) {
            return Refuse("The body names another user.");
        }
    }
    if (name->scope == ChannelName::Scope::Room) {
        const auto room = data.find("roomId");
        if (room != data.end() && (!room->is_string() || room->get_ref<const std::string&>() != name->id)) {
            return Refuse("The body names another room.");
        }
    }
    // Runs outside Guarded, so an exception from the game reaches the caller of PublishFrom.
    if (_events.onPublish) {
        _events.onPublish(peer.UserId(), std::string(channel), data);
    }
    return std::nullopt;
}

bool RealtimeHub::IsSeated(const std::string& userId, const std::string& roomId) const {
    // Stays false when no callback is set or the callback throws a std::exception, so a failed
    // question refuses access.
    bool seated = false;
    if (_events.isSeated) {
        Guarded("a seating question", userId, [&] { seated = _events.isSeated(userId, roomId); });
    }
    return seated;
}

// The peer must be attached, which both callers check: operator[] would otherwise create an entry
// and make the socket count as authenticated.
void RealtimeHub::DropSubscription(IRealtimePeer& peer, const std::string& channel) {
    _peerChannels[&peer].erase(channel);
    const auto subscribers = _subscribers.find(channel);
    if (subscribers != _subscribers.end()) {
        Erase(subscribers->second, &peer);
        // An emptied list is erased and the bus told; the next subscriber then finds a size of 1
        // and calls Listen again.
        if (subscribers->second.empty()) {
            _subscribers.erase(subscribers);
            if (_bus != nullptr) {
                _bus->Unlisten(channel);
            }
        }
    }
}

} // namespace cardroom::server::net
