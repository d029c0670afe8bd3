#pragma once

#include "engine/reactive/Subscription.h"
#include "gameplay/seats/PlayerViewState.h"
#include "match/records/UserInfo.h"

#include <functional>
#include <string>

namespace cardroom::engine {
class Node;
}

namespace cardroom::gameplay {

class IPlayerView;
class IPlayerViewController;

using PlayerClickHandler = std::function<void(IPlayerViewController&)>;

// One seat's controller, as the gameplay controller drives it.
class IPlayerViewController {
public:
    virtual ~IPlayerViewController() = default;

    // The user id of the seat's player; empty before the first UpdateInfo.
    virtual const std::string& Id() const = 0;
    virtual engine::Node& Transform() = 0;
    virtual PlayerViewState State() const = 0;
    // Raised with the seat's controller when its view is tapped.
    virtual engine::Subscription OnClick(PlayerClickHandler handler) = 0;
    virtual void Initialize(IPlayerView& view) = 0;
    virtual void UpdateInfo(const match::UserInfo& info) = 0;
    virtual void SetState(PlayerViewState state) = 0;
    virtual void Clear() = 0;
};

} // namespace cardroom::gameplay
