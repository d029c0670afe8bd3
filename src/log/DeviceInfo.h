#pragma once

#include "engine/json/Json.h"

#include <string>

namespace cardroom::log {

// The description of the device sent when the client authenticates. All four fields are filled when it is
// made.
struct DeviceInfo {
    std::string version;     // the operating system's name and version
    std::string type;        // PlatformInfo::GetPlatform()
    std::string model;       // the device model
    std::string gameVersion; // the application's version

    DeviceInfo();

    // "Version: " + version + ", Type: " + type + ", Model: " + model + ", GameVersion: " + gameVersion
    std::string ToString() const;

    CARDROOM_JSON(DeviceInfo, CARDROOM_FIELD(version), CARDROOM_FIELD(type), CARDROOM_FIELD(model),
                  CARDROOM_FIELD(gameVersion))
};

} // namespace cardroom::log
