/*
 * Shows an overlay while the socket is down, provided it was up before: Initialize() creates it
 * hidden and subscribes, and Dispose() drops the subscription.
 */
#include "app/ConnectionLostNotice.h"

#include "engine/assets/Resources.h"
#include "engine/scenegraph/Node.h"
#include "net/NetworkService.h"

namespace cardroom::app {

ConnectionLostNotice::ConnectionLostNotice(net::NetworkService& network, engine::Resources& resources)
    : _network(network), _resources(resources) {
}

void ConnectionLostNotice::Initialize() {
    _overlay = _resources.Instantiate(RESOURCE_PATH);
    if (_overlay == nullptr) {
        return; // logged by Resources
    }
    _overlay->SetActive(false);
    _connection = _network.IsSocketConnected().Subscribe([this](bool connected) {
        if (connected) {
            // Nothing here resets the flag: true then false shows the overlay, and the next true
            // hides it.
            _wasConnected = true;
        }
        _overlay->SetActive(_wasConnected && !connected);
    });
}

void ConnectionLostNotice::Dispose() {
    _connection = engine::Subscription();
}

bool ConnectionLostNotice::IsShown() const {
    return _overlay != nullptr && _overlay->ActiveSelf();
}

} // namespace cardroom::app
