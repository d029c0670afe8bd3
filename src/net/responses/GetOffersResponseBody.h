#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <string>

namespace cardroom::net {

struct GetOffersResponseBody {
    std::int32_t type = 0; // the offer kind: 0 nothing, 1 rate us, 2 update, 3 web view, 4 view video
    bool force = false;
    std::string version;

    CARDROOM_JSON(GetOffersResponseBody, CARDROOM_FIELD(type), CARDROOM_FIELD(force), CARDROOM_FIELD(version))
};

} // namespace cardroom::net
