#pragma once

#include "engine/json/Json.h"

namespace cardroom::net {

struct TryViewVideoResponseBody {
    float ms = 0;        // milliseconds until a video may be watched
    bool status = false; // a video may be watched now

    CARDROOM_JSON(TryViewVideoResponseBody, CARDROOM_FIELD(ms), CARDROOM_FIELD(status))
};

} // namespace cardroom::net
