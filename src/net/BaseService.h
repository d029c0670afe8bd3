#pragma once

#include "engine/di/Lifecycle.h"

namespace cardroom::net {
class NetworkService;
}

namespace cardroom::net {

// The base of every service that talks to the game server: it keeps the network service for the subclass
// and turns the container's Initialize and Dispose into the virtual OnInitialize and OnDispose.
class BaseService : public engine::IInitializable, public engine::IDisposable {
public:
    explicit BaseService(net::NetworkService& networkService) : _networkService(networkService) {}

    void Initialize() override { OnInitialize(); }
    void Dispose() override { OnDispose(); }

protected:
    virtual void OnInitialize() {}
    virtual void OnDispose() {}

    net::NetworkService& _networkService;
};

} // namespace cardroom::net
