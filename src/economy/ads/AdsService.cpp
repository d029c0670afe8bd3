/*
 * Asks the server whether a rewarded video may be watched and reports a watched one, both as posts
 * whose answers arrive later in callbacks. An availability answer goes into the ads model first
 * and is copied from there into the store's watch item, so that the two agree. Callbacks that use
 * this object are wrapped by its lifetime, which ends at disposal.
 */
#include "economy/ads/AdsService.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "economy/store/StoreModel.h"
#include "engine/runtime/FrameLoop.h"
#include "log/Lumbermill.h"
#include "net/NetworkService.h"
#include "net/RequestInfo.h"
#include "net/requests/TryViewVideoRequestBody.h"
#include "net/requests/VideoViewedRequestBody.h"
#include "net/responses/VideoViewedResponseBody.h"

namespace cardroom::economy {

void AdsService::CheckForVideoAdAvailability() {
    net::RequestInfo<net::TryViewVideoResponseBody, net::TryViewVideoRequestBody> info;
    info.type = net::RequestType::TryViewVideo;
    info.requestBody.userId = _profile.UserId();
    info.requestHandler.success = _lifetime.Guard([this](const std::optional<net::TryViewVideoResponseBody>& answer) {
        if (!answer) {
            log::Lumbermill::LogError("The video availability answer was empty");
            return;
        }
        ApplyAvailability(*answer);
    });
    info.requestHandler.fail = [](int, const std::string&) {};
    _networkService.RequestPost(info);
}

void AdsService::ApplyAvailability(const net::TryViewVideoResponseBody& answer) {
    // A cooldown from the network is not trusted to be a number of the right sign.
    const float ms = std::isfinite(answer.ms) ? std::max(0.0f, answer.ms) : 0.0f;
    _ads.SetStatus(answer.status);
    _ads.SetRemainingSeconds(ms * 0.001f);
    // This is a copy of the store's list, so changes to the watch item take effect only through
    // SetFreeItems at the end. Without a watch item the store is left as it was, while the ads
    // model has already taken the answer.
    std::vector<net::StoreFreeItem> free = _store.FreeItems();
    auto watch = std::find_if(free.begin(), free.end(),
                              [](const net::StoreFreeItem& item) { return item.type == StoreItemType::Watch; });
    if (watch == free.end()) {
        return;
    }
    watch->available = _ads.Status();
    watch->remaining = _ads.RemainingSeconds();
    // An `ms` of 90000 gives 90 seconds remaining and a ready date 90 seconds after the local
    // time's now. A negative or non-finite `ms` has become 0, which makes the ready date now.
    engine::json::DateTimeOffset ready = _localTime.Now();
    ready.time += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(_ads.RemainingSeconds()));
    watch->readyDate = ready;
    _store.SetFreeItems(std::move(free));
}

void AdsService::SendVideoViewedRequest(PrizesHandler onSuccess) {
    // The subscription is kept in _pending, so a post still waiting for its frame is dropped when
    // the service is disposed.
    _pending += _loop.OnNextFrame(_lifetime.Guard([this, onSuccess = std::move(onSuccess)] {
        net::RequestInfo<net::VideoViewedResponseBody, net::VideoViewedRequestBody> info;
        info.type = net::RequestType::VideoViewed;
        info.requestBody.userId = _profile.UserId();
        info.requestHandler.success =
            _lifetime.Guard([onSuccess](const std::optional<net::VideoViewedResponseBody>& answer) {
                if (!answer) {
                    log::Lumbermill::LogError("The watched video's answer was empty");
                    return;
                }
                // The handler may be empty; the prizes are then not passed on.
                if (onSuccess) {
                    onSuccess(std::vector<net::Prize>(answer->begin(), answer->end()));
                }
            });
        info.requestHandler.fail = [](int, const std::string&) {};
        _networkService.RequestPost(info);
    }));
}

void AdsService::OnDispose() {
    _pending.Dispose();
    _lifetime.End();
}

} // namespace cardroom::economy
