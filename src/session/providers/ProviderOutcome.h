#pragma once

#include <string>

namespace cardroom::session {

// How a desktop provider answers a sign-in, from the settings ("succeed", "fail", "cancel").
enum class ProviderOutcome { Succeed, Fail, Cancel };

// An unknown value is logged and read as Succeed.
ProviderOutcome ParseProviderOutcome(const std::string& provider, const std::string& value);

} // namespace cardroom::session
