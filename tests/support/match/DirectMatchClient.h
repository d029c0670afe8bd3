#pragma once

#include "engine/runtime/Clock.h"
#include "engine/runtime/FrameLoop.h"
#include "net/socketcluster/ReconnectPolicy.h"
#include "support/match/MatchClient.h"
#include "support/match/NoWindowBackend.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace cardroom::engine::transport {
class Transport;
}

namespace cardroom::tests {

// A main loop in real time without a window: the server on the other end runs in real time too. Made on
// the thread that becomes the main thread.
struct RealTimeLoop {
    NoWindowBackend backend;
    engine::RealClock clock;
    engine::FrameLoop loop{backend, engine::MainThreadDispatcher::Main(), clock};
};

struct DirectMatchClientOptions {
    std::uint16_t port = 0;
    // The local server's certificate authority.
    std::filesystem::path caFile;
    // The identity at the sign-in provider: the same identity is the same player on the server.
    std::string identity = "driver-1";
    std::string name = "Driver";
    // The "Secret" header of the debug endpoints.
    std::string debugSecret;
    // Back-off of the realtime channel's reconnection (short, so that a restarted server is found at once).
    net::socketcluster::ReconnectPolicy reconnect{std::chrono::milliseconds(100),
                                                  std::chrono::milliseconds(1000), 0.25};
};

// The client's own layers, built directly: the TLS transport thread, NetworkService with the endpoint
// table and the realtime channel, RoomService, and per gameplay scene GameplayModel, GameService and
// ConnectionChecker. The sign-in is the Google sign-in's request ("auth/dev" with the zone "google"), and
// its session token becomes the bearer token of later requests, as the session service does.
class DirectMatchClient final : public IMatchClient {
public:
    DirectMatchClient(engine::FrameLoop& loop, DirectMatchClientOptions options);
    ~DirectMatchClient() override;
    DirectMatchClient(const DirectMatchClient&) = delete;
    DirectMatchClient& operator=(const DirectMatchClient&) = delete;

    engine::FrameLoop& Loop() override { return _loop; }
    net::NetworkService& Network() override { return *_network; }
    match::RoomService& Rooms() override { return *_rooms; }
    std::string UserId() const override { return _userId; }

    void SignIn(SignInDone done) override;
    void ConnectRealtime() override;
    void RefreshProfile(ProfileDone done) override;
    void AddDebugGold(std::function<void(bool ok)> done) override;
    std::unique_ptr<IGameplayScene> OpenGameplayScene() override;

private:
    engine::FrameLoop& _loop;
    DirectMatchClientOptions _options;
    std::string _userId;
    std::string _jwt;
    std::unique_ptr<engine::transport::Transport> _transport;
    std::unique_ptr<net::NetworkService> _network;
    std::unique_ptr<match::RoomService> _rooms;
    // Answers of requests still in flight check it, so that none reaches a destroyed client.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace cardroom::tests
