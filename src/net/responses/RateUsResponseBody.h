#pragma once

#include "engine/json/Json.h"

namespace cardroom::net {

struct RateUsResponseBody {
    bool status = false; // the rating was accepted

    CARDROOM_JSON(RateUsResponseBody, CARDROOM_FIELD(status))
};

} // namespace cardroom::net
