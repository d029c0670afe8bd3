#pragma once

#include "engine/json/Json.h"

#include <string>

namespace cardroom::net {

// The device description sent with a sign-in. The application fills it from the engine when it makes one.
struct DeviceInfo {
    std::string version;     // the operating system's name and version
    std::string type;        // "android" or "ios" (PlatformInfo.GetPlatform())
    std::string model;       // the device model
    std::string gameVersion; // the application's version

    // "Version: Linux 6.1, Type: ios, Model: PC, GameVersion: 0.1.0"
    std::string ToString() const {
        return "Version: " + version + ", Type: " + type + ", Model: " + model +
               ", GameVersion: " + gameVersion;
    }

    bool operator==(const DeviceInfo&) const = default;

    CARDROOM_JSON(DeviceInfo, CARDROOM_FIELD(version), CARDROOM_FIELD(type), CARDROOM_FIELD(model),
                  CARDROOM_FIELD(gameVersion))
};

} // namespace cardroom::net
