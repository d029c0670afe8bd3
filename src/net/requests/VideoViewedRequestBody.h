#pragma once

#include "engine/json/Json.h"

#include <optional>
#include <string>

namespace cardroom::net {

// "video_viewed": the player watched a rewarded video; the answer is its prizes.
struct VideoViewedRequestBody {
    std::optional<std::string> userId;

    CARDROOM_JSON(VideoViewedRequestBody, CARDROOM_FIELD(userId))
};

} // namespace cardroom::net
