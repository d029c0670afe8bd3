#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <string>

namespace cardroom::net {

// Base of every body the client publishes: the event code (key "event") and the event name. Each body is
// written as the "data" of a "#publish" frame.
struct BaseWebsocketBody {
    std::int32_t evnt = 0;
    std::string eventName;

    BaseWebsocketBody() = default;
    BaseWebsocketBody(std::int32_t evnt, std::string eventName);
    BaseWebsocketBody(const BaseWebsocketBody&) = default;
    BaseWebsocketBody& operator=(const BaseWebsocketBody&) = default;
    virtual ~BaseWebsocketBody() = default;

    // The whole body (its own class's keys) as a JSON object.
    virtual engine::json::Ordered ToJsonObject() const;

    virtual std::string ToString() const;

    CARDROOM_JSON(BaseWebsocketBody, CARDROOM_FIELD_KEY(evnt, "event"), CARDROOM_FIELD(eventName))
};

} // namespace cardroom::net
