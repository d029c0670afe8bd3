#pragma once

#include "match/IGameplayModel.h"
#include "net/responses/AuthenticateResponseBody.h"
#include "net/responses/UpdateUserResponseBody.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace cardroom::engine {
class FrameLoop;
}
namespace cardroom::net {
class NetworkService;
}
namespace cardroom::match {
class RoomService;
}

namespace cardroom::tests {

// The services of one gameplay scene (the model, the game service, the connection watchdog), from the moment
// the client has entered the gameplay scene. Destroying it leaves the scene for the lobby.
class IGameplayScene {
public:
    virtual ~IGameplayScene() = default;
    virtual match::IGameplayModel& Model() = 0;
};

// What the match driver needs of the client: its main loop, its network service and room service, the
// sign-in, the lobby's profile refresh and the gameplay scene. Everything is called on the main thread, and
// every callback runs there.
class IMatchClient {
public:
    using SignInDone = std::function<void(const std::optional<net::AuthenticateResponseBody>&)>;
    using ProfileDone = std::function<void(const std::optional<net::UpdateUserResponseBody>&)>;
    using SceneReady = std::function<void(std::unique_ptr<IGameplayScene>)>;

    virtual ~IMatchClient() = default;

    virtual engine::FrameLoop& Loop() = 0;
    virtual net::NetworkService& Network() = 0;
    virtual match::RoomService& Rooms() = 0;
    // The signed-in player's user id ("" before the sign-in).
    virtual std::string UserId() const = 0;

    // Signs the player in; on success the session token goes with every later request.
    virtual void SignIn(SignInDone done) = 0;
    // Opens the realtime channel with the session token.
    virtual void ConnectRealtime() = 0;
    // The player's statistics and currencies as the server holds them now.
    virtual void RefreshProfile(ProfileDone done) = 0;
    // Adds the debug amount of gold (long runs lose more stakes than a new profile holds).
    virtual void AddDebugGold(std::function<void(bool ok)> done) = 0;
    // Enters the gameplay scene (the lobby loads it; at a start the loading scene loads it itself on the
    // welcome answer). `ready` runs on a later frame, once the scene's services are made and initialized.
    virtual void OpenGameplayScene(SceneReady ready) = 0;
};

} // namespace cardroom::tests
