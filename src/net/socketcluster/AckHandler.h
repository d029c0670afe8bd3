#pragma once

#include "engine/json/Json.h"

#include <functional>
#include <optional>
#include <string>

namespace cardroom::net::socketcluster {

// The answer to a frame sent with a cid: the channel (or event) name it was sent for, the server's error
// object when it refused, and the answer's data. A handler is called at most once.
using AckHandler =
    std::function<void(const std::string& name, const std::optional<engine::json::Value>& error,
                       const std::optional<engine::json::Value>& data)>;

} // namespace cardroom::net::socketcluster
