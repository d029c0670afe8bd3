// Linked into every test program: the platform drivers a test runs with unless the caller chose others.
// Headless SDL (no X server, deterministic software pixels), a silent audio driver, and the source tree.
#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("CARDROOM_SOURCE_DIR", CARDROOM_SOURCE_DIR, 0);
    }
};

const TestEnvironment environment;

} // namespace
