#include "support/match/DirectMatchClient.h"

#include "engine/log/Log.h"
#include "engine/transport/Transport.h"
#include "match/ConnectionChecker.h"
#include "match/GameService.h"
#include "match/GameplayModel.h"
#include "match/RoomService.h"
#include "net/NetworkService.h"
#include "net/requests/AuthenticateRequestBody.h"
#include "net/requests/CustomDataSetRequestBody.h"
#include "net/requests/UpdateUserRequestBody.h"
#include "net/responses/CustomDataSetResponseBody.h"

namespace cardroom::tests {

namespace {

// The gameplay scene's match services in the scene's binding order; disposed in reverse.
class DirectGameplayScene final : public IGameplayScene {
public:
    DirectGameplayScene(net::NetworkService& network, match::UserIdSource userId,
                        engine::TimerScheduler& timers)
        : _game(network, _model, std::move(userId)), _watchdog(network, timers) {
        // Initialized only after all three are constructed, the model first because the game
        // service was built on it.
        _model.Initialize();
        _game.Initialize();
        _watchdog.Initialize();
    }
    ~DirectGameplayScene() override {
        _watchdog.Dispose();
        _game.Dispose();
        _model.Dispose();
    }

    match::IGameplayModel& Model() override { return _model; }

private:
    // Declaration order is construction order: _game takes _model in the initializer list, so
    // _model has to stay declared above it.
    match::GameplayModel _model;
    match::GameService _game;
    match::ConnectionChecker _watchdog;
};

} // namespace

DirectMatchClient::DirectMatchClient(engine::FrameLoop& loop, DirectMatchClientOptions options)
    : _loop(loop), _options(std::move(options)) {
    platform::TransportSettings settings;
    settings.caFile = _options.caFile.string();
    // Made before the network service, which is handed this transport's WebSocket and HTTP sides.
    _transport =
        std::make_unique<engine::transport::Transport>(settings, engine::MainThreadDispatcher::Main());
    net::WebsocketContext websocket;
    websocket.transport = _transport->WebSockets();
    websocket.dispatcher = &engine::MainThreadDispatcher::Main();
    websocket.reconnect = _options.reconnect;
    _network = std::make_unique<net::NetworkService>(
        net::NetworkServiceOptions{"127.0.0.1:" + std::to_string(_options.port), _transport->Http(),
                                   websocket, [this] { return _userId; }});
    _rooms = std::make_unique<match::RoomService>(*_network, [this] { return _userId; });
}

DirectMatchClient::~DirectMatchClient() {
    *_alive = false;
    // Teardown runs from the top layer down: the room service is disposed while its network
    // service still exists, the socket is closed before that service goes, and the transport is
    // released last.
    _rooms->Dispose();
    _network->DisconnectWebsocket();
    _rooms.reset();
    _network.reset();
    _transport.reset();
}

// The credentials derive from the identity alone: "driver-1" sends uid "driver-1" and access token
// "token-of-driver-1".
void DirectMatchClient::SignIn(SignInDone done) {
    net::RequestInfo<net::AuthenticateResponseBody, net::AuthenticateRequestBody> info;
    info.type = net::RequestType::GoogleAuth;
    info.requestBody.uid = _options.identity;
    info.requestBody.zone = "google";
    info.requestBody.accessToken = "token-of-" + _options.identity;
    info.requestBody.name = _options.name;
    info.requestBody.avatarUrl = "";
    // A weak pointer does not keep the flag alive, so it expires with the client's own member. The
    // handlers test it before touching any member or calling done.
    std::weak_ptr<bool> alive = _alive;
    info.requestHandler.success = [this, alive,
                                   done](const std::optional<net::AuthenticateResponseBody>& answer) {
        if (alive.expired()) {
            return;
        }
        // An answer without a session token counts as a failed sign-in: nothing is stored and done
        // gets nullopt.
        if (answer && !answer->jwt.empty()) {
            // Token, user id and authorization are all set before done runs, so the callback can
            // call ConnectRealtime or send requests at once.
            _jwt = answer->jwt;
            _userId = answer->userId;
            _network->SetAuthorizationToken(_jwt);
            done(answer);
        } else {
            done(std::nullopt);
        }
    };
    info.requestHandler.fail = [alive, done](int status, const std::string& reason) {
        if (alive.expired()) {
            return;
        }
        engine::Log::Error("Sign-in failed: " + std::to_string(status) + " " + reason);
        done(std::nullopt);
    };
    _network->RequestPost(info);
}

void DirectMatchClient::ConnectRealtime() {
    // The token is empty until SignIn has succeeded, so this belongs after its callback.
    _network->ConnectWebsocket(_jwt);
}

// Passes the server's answer on without changing the stored id or token. The callback must handle
// nullopt, which stands for a failed request and can also come through the success handler.
void DirectMatchClient::RefreshProfile(ProfileDone done) {
    net::RequestInfo<net::UpdateUserResponseBody, net::UpdateUserRequestBody> info;
    info.type = net::RequestType::UpdateUserInfo;
    info.requestBody.userId = _userId;
    info.requestBody.jwt = _jwt;
    std::weak_ptr<bool> alive = _alive;
    info.requestHandler.success = [alive, done](const std::optional<net::UpdateUserResponseBody>& answer) {
        if (!alive.expired()) {
            done(answer);
        }
    };
    info.requestHandler.fail = [alive, done](int status, const std::string& reason) {
        if (!alive.expired()) {
            engine::Log::Error("Profile refresh failed: " + std::to_string(status) + " " + reason);
            done(std::nullopt);
        }
    };
    _network->RequestPost(info);
}

void DirectMatchClient::AddDebugGold(std::function<void(bool ok)> done) {
    net::RequestInfo<net::CustomDataSetResponseBody, net::CustomDataSetRequestBody> info;
    info.type = net::RequestType::CustomDataSet;
    info.requestBody.userId = _userId;
    info.requestBody.type = "gold";
    std::weak_ptr<bool> alive = _alive;
    info.requestHandler.success = [alive, done](const std::optional<net::CustomDataSetResponseBody>& answer) {
        if (!alive.expired()) {
            // A request that succeeds but brings no body, or a body with success unset, reports
            // false just like a failed one.
            done(answer && answer->success);
        }
    };
    info.requestHandler.fail = [alive, done](int status, const std::string& reason) {
        if (!alive.expired()) {
            engine::Log::Error("Debug gold refused: " + std::to_string(status) + " " + reason);
            done(false);
        }
    };
    // The header is passed with this request only, not stored on the network service as the
    // authorization token is.
    _network->RequestPost(info, {{"Secret", _options.debugSecret}});
}

std::unique_ptr<IGameplayScene> DirectMatchClient::OpenGameplayScene() {
    return std::make_unique<DirectGameplayScene>(
        *_network, [this] { return _userId; }, _loop.Timers());
}

} // namespace cardroom::tests
