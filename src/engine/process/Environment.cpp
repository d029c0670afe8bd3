/*
 * Wraps getenv in a lookup that reads the variable anew on each call.
 */
#include "engine/process/Environment.h"

#include <cstdlib>

namespace cardroom::engine {

EnvironmentLookup ProcessEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        // getenv needs a terminated string, which a string_view does not promise, hence the copy.
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    };
}

} // namespace cardroom::engine
