// Linked into every test program: the platform drivers a test runs with unless the caller chose others
// (headless SDL with deterministic software pixels, a silent audio driver), the source tree, and a data
// directory of the test program's own, so that no test reads or writes the player's real stored sign-in,
// settings or keys.
#include "support/TempFolder.h"

#include <cstdlib>

namespace {

struct TestEnvironment {
    // Made before the first test and removed with its contents when the program ends.
    TempFolder dataHome{"cardroom-test-data-"};

    TestEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("CARDROOM_SOURCE_DIR", CARDROOM_SOURCE_DIR, 0);
        setenv("XDG_DATA_HOME", dataHome.Path().c_str(), 1);
    }
};

const TestEnvironment environment;

} // namespace
