/*
 * Decides which prizes of a grant may be put on screen by copying the acceptable ones into a new
 * list; the grant itself is left untouched.
 */
#include "economy/rewards/RewardType.h"

#include "log/Lumbermill.h"

namespace cardroom::economy {

bool RewardType::IsKnown(const std::string& type) {
    return type == Gold || type == Silver || type == Crystal || type == Xp;
}

std::vector<net::Prize> ShowablePrizes(const std::vector<net::Prize>& granted) {
    std::vector<net::Prize> showable;
    for (const net::Prize& prize : granted) {
        // The type is tested first, so a prize that fails both tests is logged once.
        if (!RewardType::IsKnown(prize.type)) {
            log::Lumbermill::LogError("A granted prize of an unknown type is not shown: " + prize.ToString());
        } else if (prize.amount < 0) {
            log::Lumbermill::LogError("A granted prize with a negative amount is not shown: " + prize.ToString());
        } else {
            showable.push_back(prize);
        }
    }
    return showable;
}

} // namespace cardroom::economy
