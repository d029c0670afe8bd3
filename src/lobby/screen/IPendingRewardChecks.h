#pragma once

namespace cardroom::lobby {

// The lobby's questions to the server when its screen opens: are there notifications with gifts, has the
// player reached new levels. Each answer is shown in pop-ups by the economy, which binds this in the lobby
// scene; without it the lobby asks nothing.
class IPendingRewardChecks {
public:
    virtual ~IPendingRewardChecks() = default;
    virtual void CheckForNotifications() = 0;
    virtual void CheckForLevelup() = 0;
};

// Asks nothing: the lobby without the economy's pop-ups.
class NoPendingRewardChecks final : public IPendingRewardChecks {
public:
    void CheckForNotifications() override {}
    void CheckForLevelup() override {}
};

} // namespace cardroom::lobby
