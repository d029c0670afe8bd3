/*
 * Captures the system, type, model and game version as strings at construction; ToString joins
 * those stored strings into one labelled line and queries nothing again.
 */
#include "app/log/DeviceInfo.h"

#include "app/log/PlatformInfo.h"
#include "engine/runtime/SystemInfo.h"

namespace cardroom::app {

DeviceInfo::DeviceInfo()
    : version(engine::SystemInfo::OperatingSystem()), type(PlatformInfo::GetPlatform()),
      model(engine::SystemInfo::DeviceModel()), gameVersion(engine::SystemInfo::ApplicationVersion()) {
}

std::string DeviceInfo::ToString() const {
    return "Version: " + version + ", Type: " + type + ", Model: " + model + ", GameVersion: " + gameVersion;
}

} // namespace cardroom::app
