#pragma once

#include "net/bodies/BaseWebsocketBody.h"
#include "net/bodies/ClientEventCodes.h"

namespace cardroom::net {

// "userChannel.welcome" (0): sent on the user channel once the socket is authenticated; the server answers
// with WelcomeUserCallback.
struct WelcomeBody : BaseWebsocketBody {
    static constexpr std::int32_t Code = CodeOf(ClientEvent::Welcome);
    static constexpr const char* Name = "userChannel.welcome";

    WelcomeBody();

    engine::json::Ordered ToJsonObject() const override;

    CARDROOM_JSON(WelcomeBody, CARDROOM_FIELD_KEY(evnt, "event"), CARDROOM_FIELD(eventName))
};

} // namespace cardroom::net
