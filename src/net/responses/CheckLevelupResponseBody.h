#pragma once

#include "net/responses/JsonArrayBody.h"
#include "net/responses/LevelupData.h"

namespace cardroom::net {

// The answer of "checkLevelUp": a JSON array of the levels reached (an object is not a valid answer).
struct CheckLevelupResponseBody : JsonArrayBody<LevelupData> {
    using JsonArrayBody::JsonArrayBody;
};

} // namespace cardroom::net
