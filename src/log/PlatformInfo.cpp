/*
 * Reduces the engine's runtime platform to one of two strings, asked afresh on each call.
 */
#include "log/PlatformInfo.h"

#include "engine/runtime/SystemInfo.h"

namespace cardroom::log {

std::string PlatformInfo::GetPlatform() {
    return engine::SystemInfo::Platform() == engine::RuntimePlatform::Android ? "android" : "ios";
}

} // namespace cardroom::log
