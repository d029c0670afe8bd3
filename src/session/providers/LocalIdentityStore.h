#pragma once

#include "engine/di/Context.h"

#include <filesystem>
#include <map>
#include <string>

namespace cardroom::platform {
class IKeyStore;
}

namespace cardroom::session {

// The identity a desktop provider signs this device's player in with.
struct LocalIdentity {
    // Random, 32 hexadecimal digits.
    std::string userId;
    // Random, 64 hexadecimal digits.
    std::string token;
    // The operating system's name of the user.
    std::string name;
};

// One local identity per provider ("facebook", "google", "editor"), made on first use and kept in
// "LocalIdentities.json" in the data directory (tokens protected by the key store), so that the same
// provider signs in as the same player on every start. A file that cannot be decoded is logged and replaced.
// Main thread only.
class LocalIdentityStore {
public:
    static constexpr const char* FILE_NAME = "LocalIdentities.json";

    CARDROOM_INJECT(platform::IKeyStore&);
    explicit LocalIdentityStore(platform::IKeyStore& keyStore);
    LocalIdentityStore(platform::IKeyStore& keyStore, std::filesystem::path directory);

    // The provider's identity, made and stored now if it has none yet.
    LocalIdentity Get(const std::string& provider);

    // The operating system's name for the user running the program ("Player" when it has none).
    static std::string SystemUserName();

private:
    void Load();
    void Save() const;
    // Copies the file to its ".bad" path before a save drops what could not be read; returns what happened.
    std::string KeepAside() const;

    platform::IKeyStore& _keyStore;
    std::filesystem::path _path;
    bool _loaded = false;
    std::map<std::string, LocalIdentity> _identities;
};

} // namespace cardroom::session
