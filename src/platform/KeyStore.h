#pragma once

#include <optional>
#include <string>

namespace cardroom::platform {

// Protection of small secrets (tokens) kept in ordinary storage: Protect turns a secret into a text that is
// safe to store, Unprotect turns it back. The key never leaves the key store.
class IKeyStore {
public:
    virtual ~IKeyStore() = default;
    virtual std::string Protect(const std::string& secret) = 0;
    // None when the text was not made by Protect with this key store's key, or was altered.
    virtual std::optional<std::string> Unprotect(const std::string& stored) = 0;
    // True when `stored` has the form Protect produces (whether or not it can be opened).
    virtual bool LooksProtected(const std::string& stored) const = 0;
};

} // namespace cardroom::platform
