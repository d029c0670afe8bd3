#pragma once

#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "engine/reactive/Subscription.h"

namespace cardroom::engine {
class Node;
class Resources;
} // namespace cardroom::engine
namespace cardroom::net {
class NetworkService;
}

namespace cardroom::app {

// A strip over every scene while the realtime connection is down: "Connection lost. Reconnecting…" from the
// moment an open socket drops until the socket is back (its start-up exchange done again). Before the first
// connection nothing shows; the loading view tells the player about a server it cannot reach. The strip is
// the template "ConnectionLostOverlay", a canvas of its own above the scenes' layers and the loading view,
// made once and kept for the whole run. Main thread.
class ConnectionLostNotice final : public engine::IInitializable, public engine::IDisposable {
public:
    static constexpr const char* RESOURCE_PATH = "ConnectionLostOverlay";

    CARDROOM_INJECT(net::NetworkService&, engine::Resources&);
    ConnectionLostNotice(net::NetworkService& network, engine::Resources& resources);

    void Initialize() override;
    void Dispose() override;

    bool IsShown() const;

private:
    net::NetworkService& _network;
    engine::Resources& _resources;
    engine::Node* _overlay = nullptr;
    engine::Subscription _connection;
    bool _wasConnected = false;
};

} // namespace cardroom::app
