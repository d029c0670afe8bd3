#pragma once

#include <functional>
#include <string>

#include "economy/store/StoreModel.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Subscription.h"
#include "engine/runtime/Lifetime.h"
#include "net/NetworkService.h"
#include "net/responses/StoreItemsResponseBody.h"

namespace cardroom::economy {

// Fetches the store's items for this player ("config/getStoreItems") into the store model. The server's
// placeholder "soon" (the first one of the free items) is dropped on arrival. One for the whole application.
class StoreService {
public:
    using UserIdSource = std::function<std::string()>;
    StoreService(net::NetworkService& network, IStoreModel& store, UserIdSource userId)
        : _network(network), _store(store), _userId(std::move(userId)) {}
    ~StoreService() { _lifetime.End(); }

    engine::Subscription OnGotStoreItems(std::function<void()> handler);
    engine::Subscription OnFailedToGetStoreItems(std::function<void()> handler);

    void GetStoreItems() { Request({}); }
    // The same request; `onComplete` runs after OnGotStoreItems, and not at all when the request fails.
    void UpdateItems(std::function<void()> onComplete) { Request(std::move(onComplete)); }

    // Stores an answer in the model.
    void Store(net::StoreItemsResponseBody answer);

private:
    void Request(std::function<void()> onComplete);

    net::NetworkService& _network;
    IStoreModel& _store;
    UserIdSource _userId;
    engine::Subject<bool> _onGot;
    engine::Subject<bool> _onFailed;
    engine::Lifetime _lifetime;
};

} // namespace cardroom::economy
