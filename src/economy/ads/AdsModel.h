#pragma once

#include <vector>

#include "net/responses/Prize.h"

namespace cardroom::economy {

// The rewarded video's state in the lobby: whether a video may be watched (as of the last availability
// answer), the cooldown left at that answer, and the prizes of the last completed viewing, held from the
// server's answer until the video reward pop-up is released.
class AdsModel {
public:
    bool Status() const { return _status; }
    void SetStatus(bool status) { _status = status; }
    float RemainingSeconds() const { return _remainingSeconds; }
    void SetRemainingSeconds(float seconds) { _remainingSeconds = seconds; }
    const std::vector<net::Prize>& Reward() const { return _reward; }
    void SetReward(std::vector<net::Prize> reward) { _reward = std::move(reward); }

private:
    bool _status = false;
    float _remainingSeconds = 0.0f;
    std::vector<net::Prize> _reward;
};

} // namespace cardroom::economy
