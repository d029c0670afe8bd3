/*
 * Sends just the event code and name, with no fields of its own.
 */
#include "net/bodies/WelcomeBody.h"

namespace cardroom::net {

WelcomeBody::WelcomeBody() : BaseWebsocketBody(Code, Name) {
}

engine::json::Ordered WelcomeBody::ToJsonObject() const {
    return engine::json::ToJson(*this);
}

} // namespace cardroom::net
