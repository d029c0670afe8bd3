#pragma once

#include <string>
#include <vector>

#include "net/responses/Prize.h"

namespace cardroom::economy {

// The kinds of prize the server grants outside a match.
struct RewardType {
    static constexpr const char* Gold = "gold";
    static constexpr const char* Silver = "silver";
    static constexpr const char* Crystal = "crystal";
    static constexpr const char* Xp = "xp";

    static bool IsKnown(const std::string& type);
};

// The prizes of a server's grant that can be shown: a prize of an unknown type or with a negative amount
// is logged as an error and left out; the others keep their order.
std::vector<net::Prize> ShowablePrizes(const std::vector<net::Prize>& granted);

} // namespace cardroom::economy
