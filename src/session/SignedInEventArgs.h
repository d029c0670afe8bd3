#pragma once

#include "session/SignInType.h"

#include <string>

namespace cardroom::session {

// What a successful sign-in reports: the provider, the token the server checks, and who signed in.
struct SignedInEventArgs {
    session::SignInType SignInType = SignInType::Editor;
    // The provider's access or identity token.
    std::string AccessToken;
    // The display name.
    std::string Username;
    // The user's id at the provider.
    std::string UserId;
    // The picture address.
    std::string ImageUrl;

    bool operator==(const SignedInEventArgs&) const = default;
};

} // namespace cardroom::session
