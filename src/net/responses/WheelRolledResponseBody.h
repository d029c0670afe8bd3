#pragma once

#include "engine/json/Json.h"

namespace cardroom::net {

// The answer of "wheel/rolled". Any JSON object; it carries nothing the client reads.
struct WheelRolledResponseBody {
    CARDROOM_JSON(WheelRolledResponseBody)
};

} // namespace cardroom::net
