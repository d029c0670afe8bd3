#pragma once

namespace cardroom::platform {

// The platform's in-app review of the game on its store page. The platform decides whether anything is
// shown; the game learns nothing of the outcome.
class IStoreReview {
public:
    virtual ~IStoreReview() = default;
    virtual void RequestReview() = 0;
};

} // namespace cardroom::platform
