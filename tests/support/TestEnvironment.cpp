// Linked into every test program: the platform drivers a test runs with unless the caller chose others
// (headless SDL with deterministic software pixels, a silent audio driver), the source tree, and a data
// directory of the test program's own, so that no test reads or writes the player's real stored sign-in,
// settings or keys.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

struct TestEnvironment {
    std::filesystem::path dataHome;

    TestEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("CARDROOM_SOURCE_DIR", CARDROOM_SOURCE_DIR, 0);
        std::error_code ec;
        dataHome = std::filesystem::temp_directory_path(ec) / ("cardroom-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(dataHome, ec);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    }

    ~TestEnvironment() {
        std::error_code ec;
        std::filesystem::remove_all(dataHome, ec);
    }
};

const TestEnvironment environment;

} // namespace
