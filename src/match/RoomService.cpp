/*
 * Keeps the room catalogue and takes the player into rooms. JoinRoom and welcome bodies store a
 * room id and type and then subscribe the room's channels; the acknowledgement arrives through a
 * handler registered once the socket is authenticated, and there _isReconnect decides which
 * greeting goes out. The catalogue takes a path of its own: GetRooms posts a request, and its
 * answer refills _roomByType before OnGotRooms is raised. The room id must be stored before
 * Subscribe, which reads it, as the greetings do later.
 */
#include "match/RoomService.h"

#include "engine/runtime/MainThreadGuard.h"
#include "log/Lumbermill.h"
#include "match/records/RoomType.h"
#include "net/NetworkService.h"
#include "net/RequestInfo.h"
#include "net/RoomId.h"
#include "net/bodies/JoinRoomBody.h"
#include "net/bodies/LeaveUserBody.h"
#include "net/bodies/RoomSayHelloBody.h"
#include "net/bodies/WelcomeUserCallbackBody.h"
#include "net/requests/GetRoomsRequestBody.h"
#include "net/responses/GetRoomsResponseBody.h"

#include <string>
#include <string_view>
#include <utility>

namespace cardroom::match {

RoomService::RoomService(net::NetworkService& networkService, UserIdSource userId)
    : _networkService(networkService), _userId(std::move(userId)) {
    // The handlers capture this, so their subscriptions are kept in members that OnDispose ends.
    _socketAuthenticated = _networkService.OnSocketAuthenticated([this] { OnSocketAuthenticated(); });
    _streams += _networkService.ObserveEvent<net::JoinRoomBody>(net::WebsocketHandlingEvents::JoinRoom)
                    .Subscribe([this](const auto& body) {
                        if (body) {
                            OnJoinRoom(*body);
                        }
                    });
    _streams +=
        _networkService
            .ObserveEvent<net::WelcomeUserCallbackBody>(net::WebsocketHandlingEvents::WelcomeUserCallback)
            .Subscribe([this](const auto& body) {
                if (body) {
                    OnWelcomeUserCallback(*body);
                }
            });
}

// A virtual call made in a destructor does not reach a derived class, so an override of OnDispose
// runs through Dispose alone.
RoomService::~RoomService() {
    OnDispose();
}

void RoomService::Dispose() {
    OnDispose();
}

void RoomService::OnDispose() {
    // Every handler goes, subscribed or not: a handler left behind would call into a destroyed service.
    _lifetime.End();
    _roomChannelClient.Dispose();
    _socketAuthenticated.Dispose();
    _streams.Dispose();
}

void RoomService::GetRooms() {
    net::RequestInfo<net::GetRoomsResponseBody, net::GetRoomsRequestBody> info;
    info.type = net::RequestType::GetRooms;
    // Calling an empty std::function would throw, so without a source the uid is sent as an empty
    // string.
    info.requestBody.uid = _userId ? _userId() : std::string();
    info.requestBody.zone = "dev";
    // Each handler holds its own copy of the watch, because it can run after GetRooms has returned
    // and its locals are gone.
    engine::LifetimeWatch alive = _lifetime.Watch();
    info.requestHandler.success = [this, alive](const std::optional<net::GetRoomsResponseBody>& response) {
        if (alive.Alive()) {
            OnRoomsAnswer(response);
        }
    };
    info.requestHandler.fail = [this, alive](int, const std::string&) {
        if (alive.Alive()) {
            _onFailedToGetRooms.OnNext(true);
        }
    };
    _networkService.RequestPost(info);
}

void RoomService::OnRoomsAnswer(const std::optional<net::GetRoomsResponseBody>& response) {
    if (!response) {
        // An empty answer carries no catalogue; the lobby must not take it for one.
        log::Lumbermill::LogError("The room catalogue answer was empty");
        _onFailedToGetRooms.OnNext(true);
        return;
    }
    // Cleared only after the check for an empty answer, so a failed request leaves the previous
    // catalogue in place.
    _roomByType.Clear();
    auto add = [this](std::string_view type, const std::optional<RoomData>& data) {
        // A missing type is logged and skipped while the rest are still added: an answer with only
        // small and big gives two entries and still raises OnGotRooms.
        if (!data) {
            log::Lumbermill::LogError("The room catalogue has no entry for " + std::string(type));
            return;
        }
        _roomByType.Add(std::string(type), *data);
    };
    add(RoomType::Small, response->Small);
    add(RoomType::Medium, response->Medium);
    add(RoomType::Big, response->Big);
    add(RoomType::Bonus, response->Bonus);
    _onGotRooms.OnNext(true);
}

void RoomService::Subscribe() {
    _networkService.SubscribeRoomChannel(_currentRoomId);
}

void RoomService::Reconnect() {
    // Must be set before subscribing, because the acknowledgement reads it to choose the greeting.
    _isReconnect = true;
    Subscribe();
}

void RoomService::LeaveRoom() {
    _networkService.SendMessageUserChannel(net::LeaveUserBody(_currentRoomId, _userId ? _userId() : ""));
}

void RoomService::OnSocketAuthenticated() {
    // The notice comes again after every reconnection of the socket; one acknowledgement handler is enough
    // (a second one would greet the room twice).
    if (_roomChannelClient.IsActive()) {
        return;
    }
    _roomChannelClient = _networkService.OnRoomChannelClient(
        [this](const std::string&, const std::optional<engine::json::Value>&,
               const std::optional<engine::json::Value>&) { OnRoomChannelSubscribed(); });
}

void RoomService::OnRoomChannelSubscribed() {
    CARDROOM_ASSERT_MAIN_THREAD("RoomService's room greeting");
    // A refusal has been logged by the socket; the greeting goes out all the same and the server decides.
    _isSubscribed = true;
    if (_isReconnect) {
        // Cleared before the observers run: one mark serves one acknowledgement, and a Reconnect()
        // called from an OnReconnect handler keeps its new mark.
        _isReconnect = false;
        _onReconnect.OnNext(true);
        SayHelloReconnect();
    } else {
        SayHello();
    }
}

// Both callers ask this before they store anything, so a refused id leaves the room, its type and
// the reconnect mark as they were. `what` names the refused message in the log line.
bool RoomService::IsJoinable(const std::string& roomId, const char* what) {
    if (net::IsRoomId(roomId)) {
        return true;
    }
    log::Lumbermill::LogError(std::string("Refused ") + what + ": its room id is not a room id (" +
                              std::to_string(roomId.size()) + " characters: \"" +
                              log::Lumbermill::Excerpt(roomId, net::MaxRoomIdLength) +
                              "\"); the player stays where he is");
    return false;
}

void RoomService::OnJoinRoom(const net::JoinRoomBody& body) {
    if (!IsJoinable(body.roomId, "a JoinRoom")) {
        return;
    }
    _currentRoomId = body.roomId;
    _currentRoomType = body.roomType;
    Subscribe();
}

void RoomService::OnWelcomeUserCallback(const net::WelcomeUserCallbackBody& body) {
    // The test for data comes first because the id is read through it. A welcome without data
    // names no room to return to and is passed over without a log line.
    if (!body.data || !IsJoinable(body.data->joinRoom, "a welcome back to a room")) {
        return;
    }
    _isReconnect = true;
    _currentRoomId = body.data->joinRoom;
    _currentRoomType = body.data->roomType;
    Subscribe();
}

void RoomService::SayHello() {
    _networkService.SendMessageRoomChannel(
        net::RoomSayHelloBody::SayHello(_currentRoomId, _userId ? _userId() : ""));
}

void RoomService::SayHelloReconnect() {
    _networkService.SendMessageRoomChannel(
        net::RoomSayHelloBody::SayHelloReconnect(_currentRoomId, _userId ? _userId() : ""));
}

engine::Subscription RoomService::OnGotRooms(std::function<void()> handler) {
    return AddHandler(_onGotRooms, std::move(handler));
}

engine::Subscription RoomService::OnFailedToGetRooms(std::function<void()> handler) {
    return AddHandler(_onFailedToGetRooms, std::move(handler));
}

engine::Subscription RoomService::OnReconnect(std::function<void()> handler) {
    return AddHandler(_onReconnect, std::move(handler));
}

// The subjects' bool carries nothing for observers, so the wrapper drops it and calls the plain
// handler. An empty handler gets an empty subscription, as calling it on an event would throw.
engine::Subscription RoomService::AddHandler(const engine::Subject<bool>& event,
                                             std::function<void()> handler) {
    if (!handler) {
        return {};
    }
    return event.Subscribe([handler = std::move(handler)](const bool&) { handler(); });
}

} // namespace cardroom::match
