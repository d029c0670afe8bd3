#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cardroom::engine {

// Reads one environment variable; none when it is unset. Tests pass their own table instead of the process's.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

EnvironmentLookup ProcessEnvironment();

} // namespace cardroom::engine
