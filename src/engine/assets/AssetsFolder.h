#pragma once

#include <filesystem>
#include <optional>

#include "engine/process/Environment.h"

namespace cardroom::engine {

// Where the client's assets are: $CARDROOM_ASSETS_DIR, else the first "assets" folder holding a
// catalogue.json beside the executable or up to three folders above it (an installed program, or one run from
// its build folder), else one in the working folder. None when there is no such folder.
std::optional<std::filesystem::path>
FindAssetsFolder(const EnvironmentLookup& environment = ProcessEnvironment());

} // namespace cardroom::engine
