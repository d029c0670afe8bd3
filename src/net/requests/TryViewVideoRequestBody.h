#pragma once

#include "engine/json/Json.h"

#include <optional>
#include <string>

namespace cardroom::net {

// "try_view_video": whether a rewarded video may be watched now.
struct TryViewVideoRequestBody {
    std::optional<std::string> userId;

    CARDROOM_JSON(TryViewVideoRequestBody, CARDROOM_FIELD(userId))
};

} // namespace cardroom::net
