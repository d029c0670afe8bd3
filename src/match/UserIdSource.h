#pragma once

#include <functional>
#include <string>

namespace cardroom::match {

// The signed-in player's own user id (the profile model's UserId), read each time it is needed, so that a
// service made before sign-in sees the id of the player who signed in.
using UserIdSource = std::function<std::string()>;

} // namespace cardroom::match
