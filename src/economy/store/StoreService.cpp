/*
 * Requests the store's items over the network and turns the answer into model contents and
 * notifications. A usable answer is first stored in the model, then announced to the subscribers,
 * then reported to the caller's onComplete. A failed or empty one reaches only the failure
 * subscribers.
 */
#include "economy/store/StoreService.h"

#include <algorithm>

#include "log/Lumbermill.h"
#include "log/PlatformInfo.h"
#include "net/RequestInfo.h"
#include "net/requests/StoreRequestBody.h"

namespace cardroom::economy {

// The subject's bool carries no information; the wrapper drops it so that handlers take no
// argument.
engine::Subscription StoreService::OnGotStoreItems(std::function<void()> handler) {
    return _onGot.Subscribe([handler = std::move(handler)](bool) { handler(); });
}

engine::Subscription StoreService::OnFailedToGetStoreItems(std::function<void()> handler) {
    return _onFailed.Subscribe([handler = std::move(handler)](bool) { handler(); });
}

void StoreService::Store(net::StoreItemsResponseBody answer) {
    auto soon = std::find_if(answer.free.begin(), answer.free.end(),
                             [](const net::StoreFreeItem& item) { return item.type == StoreItemType::Soon; });
    // Erasing the end iterator is undefined, so a list without the placeholder must skip this.
    if (soon != answer.free.end()) {
        answer.free.erase(soon);
    }
    _store.Initialize(std::move(answer.gold), std::move(answer.crystal), std::move(answer.free));
}

void StoreService::Request(std::function<void()> onComplete) {
    net::RequestInfo<net::StoreItemsResponseBody, net::StoreRequestBody> info;
    info.type = net::RequestType::GetStoreItems;
    info.requestBody.userId = _userId ? _userId() : std::string();
    info.requestBody.platform = log::PlatformInfo::GetPlatform();
    // The handlers capture this and can run after the service is gone; the watch, copied into
    // both, is asked before any member is touched.
    engine::LifetimeWatch alive = _lifetime.Watch();
    info.requestHandler.success = [this, alive, onComplete](const std::optional<net::StoreItemsResponseBody>& answer) {
        if (!alive.Alive()) {
            return;
        }
        if (!answer) {
            // An empty answer carries no items: the model keeps what it has.
            log::Lumbermill::LogError("The store's answer was empty");
            _onFailed.OnNext(true);
            return;
        }
        Store(*answer);
        _onGot.OnNext(true);
        if (onComplete) {
            onComplete();
        }
    };
    info.requestHandler.fail = [this, alive](int, const std::string&) {
        if (alive.Alive()) {
            _onFailed.OnNext(true);
        }
    };
    _network.RequestPost(info);
}

} // namespace cardroom::economy
