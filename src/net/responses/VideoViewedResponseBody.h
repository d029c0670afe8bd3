#pragma once

#include "net/responses/JsonArrayBody.h"
#include "net/responses/Prize.h"

namespace cardroom::net {

// The answer of "video_viewed": a JSON array of the prizes of the watched video.
struct VideoViewedResponseBody : JsonArrayBody<Prize> {
    using JsonArrayBody::JsonArrayBody;
};

} // namespace cardroom::net
