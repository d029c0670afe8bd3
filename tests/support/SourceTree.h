#pragma once

#include <cstdlib>
#include <filesystem>

namespace cardroom::tests {

// The repository the test reads its assets from: CARDROOM_SOURCE_DIR of the environment when the caller set
// one (TestEnvironment.cpp sets it to the build's source tree otherwise).
inline std::filesystem::path SourceDirectory() {
    const char* dir = std::getenv("CARDROOM_SOURCE_DIR");
    return dir != nullptr ? dir : CARDROOM_SOURCE_DIR;
}

inline std::filesystem::path AssetsDirectory() { return SourceDirectory() / "assets"; }

} // namespace cardroom::tests
