#pragma once

#include "engine/json/Json.h"

#include <string>

namespace cardroom::net {

// The player's settings in the sign-in answer. The vibration switch travels under the key "vibartion" (the
// settings update names it "vibration").
struct SettingsResponseBody {
    bool sound = false;
    bool music = false;
    bool vibration = false; // key "vibartion"
    bool messages = false;
    std::string language; // "en" is English, anything else Russian

    // "Sound: True, Music: False, Vibration: False, Messages: True, Language: en"
    std::string ToString() const;

    bool operator==(const SettingsResponseBody&) const = default;

    CARDROOM_JSON(SettingsResponseBody, CARDROOM_FIELD(sound), CARDROOM_FIELD(music),
                  CARDROOM_FIELD_KEY(vibration, "vibartion"), CARDROOM_FIELD(messages),
                  CARDROOM_FIELD(language))
};

} // namespace cardroom::net
