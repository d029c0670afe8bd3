#pragma once

#include "engine/json/Json.h"

namespace cardroom::net {

// The answer of "updateSettings". Any JSON object; it carries nothing the client reads.
struct ChangeSettingResponseBody {
    CARDROOM_JSON(ChangeSettingResponseBody)
};

} // namespace cardroom::net
