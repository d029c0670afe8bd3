/*
 * Reduces the runtime platform to two names: anything but Android gives "ios".
 */
#include "app/log/PlatformInfo.h"

#include "engine/runtime/SystemInfo.h"

namespace cardroom::app {

std::string PlatformInfo::GetPlatform() {
    return engine::SystemInfo::Platform() == engine::RuntimePlatform::Android ? "android" : "ios";
}

} // namespace cardroom::app
