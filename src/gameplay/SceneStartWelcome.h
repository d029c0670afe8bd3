#pragma once

#include "engine/di/Context.h"
#include "net/NetworkService.h"

namespace cardroom::gameplay {

// The welcome answer that was current when the gameplay scene started. The stream keeps its last body, so the
// gameplay screen tells the welcome that led here (or an older one) from one that came while the scene lived:
// a welcome without a room that came later means the server no longer holds the table (it restarted).
class SceneStartWelcome {
public:
    CARDROOM_INJECT(net::NetworkService&);
    explicit SceneStartWelcome(net::NetworkService& network)
        : _body(network.EventStreamOf(net::WebsocketHandlingEvents::WelcomeUserCallback).Value()) {}

    bool IsTheStartOne(const net::BaseNetworkService::EventBody& body) const { return body == _body; }

private:
    net::BaseNetworkService::EventBody _body;
};

} // namespace cardroom::gameplay
