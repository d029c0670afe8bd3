/*
 * Holds the single success flag of an answer, false by default.
 */
#pragma once

#include "engine/json/Json.h"

namespace cardroom::net {

struct CustomDataSetResponseBody {
    bool success = false;

    CARDROOM_JSON(CustomDataSetResponseBody, CARDROOM_FIELD(success))
};

} // namespace cardroom::net
