#pragma once

#include <filesystem>
#include <optional>

#include "engine/process/Environment.h"

namespace cardroom::engine {

// The persistent data directory: the key-value store, the stored sign-in file, the settings file and the
// local server's certificates live here. "$XDG_DATA_HOME/cardroom", else "~/.local/share/cardroom"; the
// command line's --data-dir replaces it.
class DataDirectory {
public:
    // The folder the platform's conventions give (not created).
    static std::filesystem::path DefaultPath(const EnvironmentLookup& environment = ProcessEnvironment());

    // Chooses the folder (`override` wins over the default), creates it, and makes it the program's data
    // directory. Returns false (and logs) when it cannot be created; the path is still set, so later writes
    // fail one by one with their own message rather than landing somewhere unexpected.
    static bool Initialize(const std::optional<std::filesystem::path>& override = std::nullopt,
                           const EnvironmentLookup& environment = ProcessEnvironment());

    // The program's data directory (DefaultPath() until Initialize is called).
    static std::filesystem::path Path();

    // Where the log file lives: "$XDG_STATE_HOME/cardroom", else "~/.local/state/cardroom" (not created).
    static std::filesystem::path StatePath(const EnvironmentLookup& environment = ProcessEnvironment());
};

} // namespace cardroom::engine
