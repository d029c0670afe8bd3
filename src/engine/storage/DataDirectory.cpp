#include "engine/storage/DataDirectory.h"

#include "engine/log/Log.h"

#include <mutex>
#include <system_error>

namespace cardroom::engine {

namespace {

std::mutex& PathMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::filesystem::path>& CurrentPath() {
    static std::optional<std::filesystem::path> path;
    return path;
}

} // namespace

std::filesystem::path DataDirectory::DefaultPath(const EnvironmentLookup& environment) {
    // The XDG rules ignore relative values.
    if (auto xdg = environment("XDG_DATA_HOME");
        xdg && !xdg->empty() && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "cardroom";
    }
    if (auto home = environment("HOME"); home && !home->empty()) {
        return std::filesystem::path(*home) / ".local" / "share" / "cardroom";
    }
    return std::filesystem::current_path() / "cardroom-data";
}

bool DataDirectory::Initialize(const std::optional<std::filesystem::path>& override,
                               const EnvironmentLookup& environment) {
    std::filesystem::path path = override && !override->empty() ? *override : DefaultPath(environment);
    std::error_code ec;
    path = std::filesystem::absolute(path, ec);
    // Tokens and the local server's keys live here: a folder made now is the user's alone.
    if (std::filesystem::create_directories(path, ec)) {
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
            return *CurrentPath();
        }
    }
    return DefaultPath();
}

} // namespace cardroom::engine
