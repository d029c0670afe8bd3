/*
 * Chooses where the program keeps its files and remembers one chosen folder for the whole process.
 * Initialize puts the folder in a static optional, and Path reads it back under the same mutex,
 * computing the default afresh while none is stored. The state folder takes no part in that shared
 * value and is worked out on each call.
 */
#include "engine/storage/DataDirectory.h"

#include "engine/log/Log.h"

#include <mutex>
#include <system_error>

namespace cardroom::engine {

namespace {

// A function-local static is built on first use, so Path also works when called during static
// initialisation.
std::mutex& PathMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::filesystem::path>& CurrentPath() {
    static std::optional<std::filesystem::path> path;
    return path;
}

// "$<variable>/cardroom", else "~/<fallback>/cardroom"; the XDG rules ignore relative values.
std::filesystem::path XdgFolder(const EnvironmentLookup& environment, std::string_view variable,
                                const std::filesystem::path& fallback, std::string_view lastResort) {
    if (auto xdg = environment(variable); xdg && !xdg->empty() && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "cardroom";
    }
    if (auto home = environment("HOME"); home && !home->empty()) {
        return std::filesystem::path(*home) / fallback / "cardroom";
    }
    // Reached when HOME is unset or empty as well: the folder then sits under the working
    // directory.
    return std::filesystem::current_path() / lastResort;
}

} // namespace

std::filesystem::path DataDirectory::DefaultPath(const EnvironmentLookup& environment) {
    return XdgFolder(environment, "XDG_DATA_HOME", ".local/share", "cardroom-data");
}

std::filesystem::path DataDirectory::StatePath(const EnvironmentLookup& environment) {
    return XdgFolder(environment, "XDG_STATE_HOME", ".local/state", "cardroom-state");
}

bool DataDirectory::Initialize(const std::optional<std::filesystem::path>& override,
                               const EnvironmentLookup& environment) {
    std::filesystem::path path = override && !override->empty() ? *override : DefaultPath(environment);
    std::error_code ec;
    path = std::filesystem::absolute(path, ec);
    // Tokens and the local server's keys live here: a folder made now is the user's alone.
    if (std::filesystem::create_directories(path, ec)) {
        // create_directories returns true only when it made the folder, so an existing one keeps
        // its permissions. The separate error code keeps a failed permission change from making
        // Initialize return false.
        std::error_code ignored;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
    }
    {
        std::lock_guard lock(PathMutex());
        CurrentPath() = path;
    }
    if (ec) {
        Log::Error("Cannot create the data directory " + path.string() + ": " + ec.message());
        return false;
    }
    return true;
}

std::filesystem::path DataDirectory::Path() {
    {
        std::lock_guard lock(PathMutex());
        if (CurrentPath()) {
            // The copy is made while the lock is held, so a concurrent Initialize cannot change it
            // midway.
            return *CurrentPath();
        }
    }
    return DefaultPath();
}

} // namespace cardroom::engine
