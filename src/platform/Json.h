#pragma once

// The JSON serializer: records with CARDROOM_JSON(Type, CARDROOM_FIELD(x), CARDROOM_FIELD_KEY(x, "key")),
// written in declared order with nulls for unset values, read tolerantly; a wrong type fails the decode as a
// result. JsonConverter<T> is the hook for a custom reading converter. Text is UTF-8.

#include "engine/json/Json.h"

namespace cardroom::platform {

namespace json = engine::json;

} // namespace cardroom::platform
