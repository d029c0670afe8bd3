/*
 * Tries the possible places in a fixed order and returns the first that fits. A non-empty
 * environment setting wins without a check that a catalogue is there, while the other candidates
 * must hold one.
 */
#include "engine/assets/AssetsFolder.h"

#include <system_error>

namespace cardroom::engine {

namespace {

bool HoldsCatalogue(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / "catalogue.json", ec);
}

} // namespace

std::optional<std::filesystem::path> FindAssetsFolder(const EnvironmentLookup& environment) {
    if (auto configured = environment("CARDROOM_ASSETS_DIR"); configured && !configured->empty()) {
        return std::filesystem::path(*configured);
    }
    std::error_code ec;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path folder = executable.parent_path();
        // Tries four folders at most: for /a/b/c/game these are /a/b/c, /a/b, /a and /.
        for (int up = 0; up <= 3 && !folder.empty(); ++up, folder = folder.parent_path()) {
            if (HoldsCatalogue(folder / "assets")) {
                return folder / "assets";
            }
        }
    }
    const auto working = std::filesystem::current_path(ec) / "assets";
    if (!ec && HoldsCatalogue(working)) {
        return working;
    }
    return std::nullopt;
}

} // namespace cardroom::engine
