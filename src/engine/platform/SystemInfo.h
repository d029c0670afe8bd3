#pragma once

#include <string>

#include "platform/Engine.h"

namespace cardroom::engine {

// Facts about the program and the device it runs on, as the authentication request describes them.
class SystemInfo final : public platform::IApplicationInfo {
public:
    // The program's instance.
    static SystemInfo& Main();

    // The application's version, e.g. "0.1.0".
    std::string Version() const override;
    platform::RuntimePlatform Platform() const override;
    // The device's maker and model as the firmware names them ("LENOVO 20XW"), else "PC".
    std::string DeviceModel() const override;
    // The operating system's name and version ("Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm))").
    std::string OperatingSystem() const override;
    bool IsEditor() const override { return _isEditor; }
    std::filesystem::path PersistentDataPath() const override;

    // The developer mode (--editor).
    void SetEditor(bool isEditor) { _isEditor = isEditor; }

private:
    bool _isEditor = false;
};

// "linux", "windows", "macos", "android", "ios".
std::string PlatformName(platform::RuntimePlatform platform);

} // namespace cardroom::engine
