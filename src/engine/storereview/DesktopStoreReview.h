#pragma once

#include "platform/StoreReview.h"

namespace cardroom::engine {

// The desktop has no store page to review the game on: a request opens nothing and is logged.
class DesktopStoreReview final : public platform::IStoreReview {
public:
    void RequestReview() override;
    int RequestCount() const { return _requestCount; }

private:
    int _requestCount = 0;
};

} // namespace cardroom::engine
