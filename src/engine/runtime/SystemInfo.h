#pragma once

#include <string>

namespace cardroom::engine {

enum class RuntimePlatform { Linux, Windows, MacOS, Android, IPhone, Other };

// What the engine reports about the machine and the application. Thread-safe.
class SystemInfo {
public:
    static RuntimePlatform Platform();
    // The operating system's name and version, e.g. "Linux 6.1.0-18-amd64".
    static std::string OperatingSystem();
    // The device model: the machine's product name where the system names it, "PC" otherwise.
    static std::string DeviceModel();
    // The application's version string; set once at start-up by the application (default: the build's
    // version).
    static std::string ApplicationVersion();
    static void SetApplicationVersion(std::string version);
};

} // namespace cardroom::engine
