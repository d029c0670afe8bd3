/*
 * Reports the platform, system name, device model and application version. The platform is fixed
 * at compile time, while the system name and model are read afresh on each call and fall back to
 * fixed text. Only the version is shared state, so its getter and setter hold the same mutex.
 */
#include "engine/runtime/SystemInfo.h"

#include <fstream>
#include <mutex>
#include <sys/utsname.h>
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#ifndef CARDROOM_VERSION
#define CARDROOM_VERSION "0.1.0"
#endif

namespace cardroom::engine {

namespace {

std::mutex& VersionMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& Version() {
    static std::string version = CARDROOM_VERSION;
    return version;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

} // namespace

// Android is tested first because its compilers define __linux__ as well.
RuntimePlatform SystemInfo::Platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return RuntimePlatform::IPhone;
#else
    return RuntimePlatform::MacOS;
#endif
#elif defined(_WIN32)
    return RuntimePlatform::Windows;
#elif defined(__linux__)
    return RuntimePlatform::Linux;
#else
    return RuntimePlatform::Other;
#endif
}

std::string SystemInfo::OperatingSystem() {
    utsname name{};
    if (uname(&name) != 0) {
        return "Unknown";
    }
    return std::string(name.sysname) + " " + name.release;
}

std::string SystemInfo::DeviceModel() {
    std::ifstream product("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    // A missing file or a blank first line ends in the "PC" fallback.
    if (product && std::getline(product, model)) {
        model = Trimmed(model);
        if (!model.empty()) {
            return model;
        }
    }
    return "PC";
}

std::string SystemInfo::ApplicationVersion() {
    std::lock_guard lock(VersionMutex());
    // Returned as a copy made under the lock, so a later set cannot change it.
    return Version();
}

void SystemInfo::SetApplicationVersion(std::string version) {
    std::lock_guard lock(VersionMutex());
    Version() = std::move(version);
}

} // namespace cardroom::engine
