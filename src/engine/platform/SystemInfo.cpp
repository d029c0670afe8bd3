/*
 * Answers questions about the program and its machine from compile-time values, small text files
 * of the system and uname. The file helpers turn a missing file into an empty string, and the
 * public methods then pick a fallback, so the model and the system name are not left blank.
 * Nothing is kept here between calls: each request for the model or the system name asks for its
 * files again.
 */
#include "engine/platform/SystemInfo.h"

#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataDirectory.h"

#include <sys/utsname.h>
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#ifndef CARDROOM_VERSION
#define CARDROOM_VERSION "0.1.0"
#endif

namespace cardroom::engine {

namespace {

// Text of whitespace alone gives an empty string; that early return also keeps npos out of the
// substr arithmetic below.
std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// An unreadable file and a blank one both come back empty, so DeviceModel needs one test for
// either.
std::string FirmwareValue(const char* name) {
    auto value = AtomicFile::Read(std::string("/sys/devices/virtual/dmi/id/") + name);
    return value ? Trimmed(*value) : std::string();
}

// PRETTY_NAME of /etc/os-release, unquoted.
std::string DistributionName() {
    auto text = AtomicFile::Read("/etc/os-release");
    if (!text) {
        return {};
    }
    const std::string key = "PRETTY_NAME=";
    // The last line may lack a newline: its end is then the text's size, and start = end + 1 ends
    // the loop.
    for (std::size_t start = 0; start < text->size();) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) {
            end = text->size();
        }
        std::string line = text->substr(start, end - start);
        // rfind from position 0 can match only at the start of the line, which makes this a prefix
        // test.
        if (line.rfind(key, 0) == 0) {
            std::string value = Trimmed(line.substr(key.size()));
            // Quotes go only as a matching pair; the size check keeps a lone quote from pairing
            // with itself.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
        start = end + 1;
    }
    return {};
}

} // namespace

SystemInfo& SystemInfo::Main() {
    static SystemInfo instance;
    return instance;
}

std::string SystemInfo::Version() const {
    return CARDROOM_VERSION;
}

platform::RuntimePlatform SystemInfo::Platform() const {
#if defined(__ANDROID__)
    return platform::RuntimePlatform::Android;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return platform::RuntimePlatform::IPhone;
#else
    return platform::RuntimePlatform::MacOS;
#endif
#elif defined(_WIN32)
    return platform::RuntimePlatform::Windows;
#else
    return platform::RuntimePlatform::Linux;
#endif
}

std::string SystemInfo::DeviceModel() const {
    const std::string vendor = FirmwareValue("sys_vendor");
    const std::string product = FirmwareValue("product_name");
    // A missing part leaves the other alone, without a stray space.
    std::string model = vendor.empty() ? product : (product.empty() ? vendor : vendor + " " + product);
    return model.empty() ? "PC" : model;
}

std::string SystemInfo::OperatingSystem() const {
    utsname names{};
    std::string kernel;
    // If uname fails, kernel stays empty and the distribution's name, or else the platform's, is
    // returned without it.
    if (::uname(&names) == 0) {
        kernel = std::string(names.sysname) + " " + names.release;
    }
    const std::string distribution = DistributionName();
    if (distribution.empty()) {
        return kernel.empty() ? PlatformName(Platform()) : kernel;
    }
    return kernel.empty() ? distribution : kernel + " (" + distribution + ")";
}

std::filesystem::path SystemInfo::PersistentDataPath() const {
    return DataDirectory::Path();
}

std::string PlatformName(platform::RuntimePlatform platform) {
    switch (platform) {
    case platform::RuntimePlatform::Linux:
        return "linux";
    case platform::RuntimePlatform::Windows:
        return "windows";
    case platform::RuntimePlatform::MacOS:
        return "macos";
    case platform::RuntimePlatform::Android:
        return "android";
    case platform::RuntimePlatform::IPhone:
        return "ios";
    }
    return "unknown";
}

} // namespace cardroom::engine
