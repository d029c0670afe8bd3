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

// The services of one gameplay scene (the model, the game service, the connection watchdog): made when the
// client enters the gameplay scene, disposed when it leaves it.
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
    // Enters the gameplay scene: its services are made and initialized, in the gameplay scene's order.
    virtual std::unique_ptr<IGameplayScene> OpenGameplayScene() = 0;
};

} // namespace cardroom::tests
