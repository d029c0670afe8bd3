#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <string>

namespace cardroom::net {

// Base of every body decoded from a publication: the event code (key "event"). Bodies are held by the event
// streams as std::shared_ptr<const BaseWebsocketReceiveBody>; a subscriber casts to the type it expects.
struct BaseWebsocketReceiveBody {
    std::int32_t evnt = 0;

    BaseWebsocketReceiveBody() = default;
    BaseWebsocketReceiveBody(const BaseWebsocketReceiveBody&) = default;
    BaseWebsocketReceiveBody& operator=(const BaseWebsocketReceiveBody&) = default;
    virtual ~BaseWebsocketReceiveBody() = default;

    // "Event: 27"
    virtual std::string ToString() const;

    CARDROOM_JSON(BaseWebsocketReceiveBody, CARDROOM_FIELD_KEY(evnt, "event"))
};

} // namespace cardroom::net
