#pragma once

#include "log/DeviceInfo.h"
#include "engine/json/Json.h"

#include <optional>
#include <string>

namespace cardroom::net {

// "auth/fb", "auth/dev": signs the player in with a provider's identity.
struct AuthenticateRequestBody {
    std::optional<std::string> uid;         // the user id at the identity provider
    std::optional<std::string> zone;        // "fb", "apple" or "google"
    log::DeviceInfo device;                 // filled from the device when the body is made
    std::optional<std::string> accessToken; // key "access_token": the provider's access or identity token
    std::optional<std::string> name;
    std::optional<std::string> avatarUrl;

    // "UserId: u1, Zone: fb, Device: <device text>, AccessToken: ***, AvatarUrl: https://..."; the token
    // itself is never written into a text.
    std::string ToString() const;

    CARDROOM_JSON(AuthenticateRequestBody, CARDROOM_FIELD(uid), CARDROOM_FIELD(zone), CARDROOM_FIELD(device),
                  CARDROOM_FIELD_KEY(accessToken, "access_token"), CARDROOM_FIELD(name),
                  CARDROOM_FIELD(avatarUrl))
};

} // namespace cardroom::net
