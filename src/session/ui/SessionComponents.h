#pragma once

namespace cardroom::engine {
class ComponentRegistry;
}

namespace cardroom::session {

// Registers the template components of the sign-in screens: SignInButton, LoginScreen,
// LanguageSelectionButton, LanguageSelectionScreen and SignInRetryPanel.
void RegisterSessionComponents(engine::ComponentRegistry& registry);

} // namespace cardroom::session
