#pragma once

#include <cstdint>

namespace cardroom::session {

// The identity providers, as stored in "SignInData.json".
enum class SignInType : std::int32_t { Editor = 0, Facebook = 1, Apple = 2, Google = 3 };

// "Editor", "Facebook", "Apple", "Google"; "Unknown" for any other value.
const char* SignInTypeName(SignInType type);

} // namespace cardroom::session
