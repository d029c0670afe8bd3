#pragma once

#include <string>

namespace cardroom::log {

// The platform's name in the form the server expects.
class PlatformInfo {
public:
    // "android" on Android, "ios" on every other platform (desktop and the editor included).
    static std::string GetPlatform();
};

} // namespace cardroom::log
