#pragma once

#include "engine/di/Lifecycle.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Subscription.h"
#include "engine/runtime/Lifetime.h"
#include "match/RoomCatalogue.h"
#include "match/UserIdSource.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace cardroom::net {
class NetworkService;
struct GetRoomsResponseBody;
struct JoinRoomBody;
struct WelcomeUserCallbackBody;
} // namespace cardroom::net

namespace cardroom::match {

// The room catalogue and the room the player is in, for the whole run of the application.
//
// Joining: the server's JoinRoom makes the service subscribe the room's channels (a JoinRoom or welcome whose
// room id is not a room id is refused with a log line and changes nothing); when the subscription is
// acknowledged the room is greeted with "roomChannel.sayHello" and the server starts the match. Resuming: a
// welcome answer that names a room, or Reconnect() on the return from the background, marks the next
// acknowledged subscription as a reconnect; that one raises OnReconnect and greets with
// "roomChannel.sayHelloReconnect", and the server answers with the whole table.
//
// Threads: main thread only. Stream bodies, the socket-authenticated notice and the subscription
// acknowledgements all reach it there (the network service moves the acknowledgement off the transport
// thread), so the greeting is published from the main thread.
class RoomService : public engine::IDisposable {
public:
    RoomService(net::NetworkService& networkService, UserIdSource userId);
    ~RoomService() override;
    RoomService(const RoomService&) = delete;
    RoomService& operator=(const RoomService&) = delete;

    // Ends every registration with the network service. Called by the application context; harmless twice.
    void Dispose() override;

    // Asks the server for the catalogue; OnGotRooms or OnFailedToGetRooms follows on the main thread.
    void GetRooms();
    // Subscribes "room_<CurrentRoomId>_client" and opens "room_<CurrentRoomId>_server" for publishing.
    void Subscribe();
    // Subscribes again as a reconnect (after the application returns from the background).
    void Reconnect();
    // Publishes "userChannel.leaveUser" for CurrentRoomId. Changes no state; the server answers with
    // ForceLeaveUser. Unsubscribing the room channels is the caller's business.
    void LeaveRoom();

    // Entries in the order small, medium, big, bonus once the server has answered; empty before.
    const RoomCatalogue& RoomByType() const { return _roomByType; }
    // The room the player was last put in ("" before the first); kept after leaving.
    const std::string& CurrentRoomId() const { return _currentRoomId; }
    const std::string& CurrentRoomType() const { return _currentRoomType; }
    // Set by the first acknowledged room subscription; never cleared.
    bool IsSubscribed() const { return _isSubscribed; }

    // The catalogue has been replaced.
    engine::Subscription OnGotRooms(std::function<void()> handler);
    // The catalogue request failed (no detail is passed on).
    engine::Subscription OnFailedToGetRooms(std::function<void()> handler);
    // A reconnect subscription was acknowledged (raised before "roomChannel.sayHelloReconnect" is sent).
    engine::Subscription OnReconnect(std::function<void()> handler);

protected:
    virtual void OnDispose();

private:
    void OnSocketAuthenticated();
    void OnRoomChannelSubscribed();
    // False, with a log line, for an id that is not a room id (net/RoomId.h): such a body changes nothing.
    static bool IsJoinable(const std::string& roomId, const char* what);
    void OnJoinRoom(const net::JoinRoomBody& body);
    void OnWelcomeUserCallback(const net::WelcomeUserCallbackBody& body);
    void OnRoomsAnswer(const std::optional<net::GetRoomsResponseBody>& response);
    void SayHello();
    void SayHelloReconnect();

    static engine::Subscription AddHandler(const engine::Subject<bool>& event, std::function<void()> handler);

    net::NetworkService& _networkService;
    UserIdSource _userId;

    RoomCatalogue _roomByType;
    std::string _currentRoomId;
    std::string _currentRoomType;
    bool _isSubscribed = false;
    bool _isReconnect = false;

    engine::Subject<bool> _onGotRooms;
    engine::Subject<bool> _onFailedToGetRooms;
    engine::Subject<bool> _onReconnect;

    engine::Subscription _socketAuthenticated;
    engine::Subscription _roomChannelClient;
    engine::DisposableGroup _streams;
    // Answers of catalogue requests still in flight check it, so that none reaches a disposed service.
    engine::Lifetime _lifetime;
};

} // namespace cardroom::match
