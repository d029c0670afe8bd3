/*
 * Takes the system and application details once, at construction; ToString joins the stored
 * strings without escaping, so its text is for reading, not parsing.
 */
#include "log/DeviceInfo.h"

#include "log/PlatformInfo.h"
#include "engine/runtime/SystemInfo.h"

namespace cardroom::log {

DeviceInfo::DeviceInfo()
    : version(engine::SystemInfo::OperatingSystem()), type(PlatformInfo::GetPlatform()),
      model(engine::SystemInfo::DeviceModel()), gameVersion(engine::SystemInfo::ApplicationVersion()) {
}

std::string DeviceInfo::ToString() const {
    return "Version: " + version + ", Type: " + type + ", Model: " + model + ", GameVersion: " + gameVersion;
}

} // namespace cardroom::log
