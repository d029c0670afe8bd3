#pragma once

#include "engine/json/Json.h"

#include <optional>
#include <string>

namespace cardroom::net {

// "updateSettings": one setting's new value. `setting` is "sound", "music", "vibration" or "messages" with a
// bool value, or "language" with the value "en" or "ru".
template <class T> struct ChangeSettingRequestBody {
    std::optional<std::string> userId;
    std::optional<std::string> setting;
    T value{};

    CARDROOM_JSON(ChangeSettingRequestBody, CARDROOM_FIELD(userId), CARDROOM_FIELD(setting),
                  CARDROOM_FIELD(value))
};

} // namespace cardroom::net
