/*
 * Writes the sign-in request as debug text with the token masked.
 */
#include "net/requests/AuthenticateRequestBody.h"

namespace cardroom::net {

std::string AuthenticateRequestBody::ToString() const {
    // A missing and an empty token both print as nothing.
    const bool hasToken = accessToken && !accessToken->empty();
    return "UserId: " + uid.value_or("") + ", Zone: " + zone.value_or("") + ", Device: " + device.ToString() +
           ", AccessToken: " + (hasToken ? "***" : "") + ", AvatarUrl: " + avatarUrl.value_or("");
}

} // namespace cardroom::net
