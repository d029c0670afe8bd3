#pragma once

#include "engine/input/Key.h"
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
    // The player's hands on the gameplay screen: a pointer tap at the screen position where the card or
    // button is drawn, through the engine's input routing (the next frame delivers it). False, and nothing
    // tapped, when it is not shown.
    virtual bool TapHandCard(const std::string& code) = 0;
    virtual bool TapTableCard(const std::string& code) = 0;
    virtual bool TapSwapSlot() = 0;
    // A button of the gameplay screen ("Take", "Pass").
    virtual bool TapScreenButton(const std::string& name) = 0;
    // A button of the pop-up on top ("ReplayPopup", "Yes").
    virtual bool TapPopupButton(const std::string& popup, const std::string& button) = 0;
    virtual bool IsPopupShown(const std::string& popup) const = 0;
    // True once the cards of the hand and the table have stood still since the previous call (a player taps
    // a card that has stopped moving).
    virtual bool CardsAtRest() = 0;
    // The hand card the player has picked to lay on a target of his choice ("" when none is).
    virtual std::string PickedCard() const = 0;
    // Where a card stands and what a tap at its middle reaches (for a fault's message).
    virtual std::string DescribeCard(const std::string& code) = 0;
    virtual void PressKey(engine::Key key) = 0;
    // The application goes to the background (true) or comes back (false), as the platform reports it.
    virtual void NotifyPause(bool paused) = 0;
    // The lobby scene is the one shown.
    virtual bool InLobbyScene() const = 0;

    // Enters the gameplay scene (the lobby loads it; at a start the loading scene loads it itself on the
    // welcome answer). `ready` runs on a later frame, once the scene's services are made and initialized.
    virtual void OpenGameplayScene(SceneReady ready) = 0;
};

} // namespace cardroom::tests
