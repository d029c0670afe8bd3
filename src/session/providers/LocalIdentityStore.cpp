/*
 * Keeps one random identity per provider in memory and mirrors it to a JSON file, with tokens
 * passed through the key store on the way in and out. Get drives everything: it loads the file
 * once, returns the known identity, or makes a new one and saves the whole map. Entries that
 * cannot be opened are left out of the map, so the next save drops them from the file; a copy is
 * attempted before that can happen.
 */
#include "session/providers/LocalIdentityStore.h"

#include "log/Lumbermill.h"
#include "engine/json/Json.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/KeyValueStore.h"
#include "platform/KeyStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <system_error>

namespace cardroom::session {

using log::Lumbermill;

namespace {

struct StoredIdentity {
    std::string userId;
    std::string token; // protected
    std::string name;
    CARDROOM_JSON(StoredIdentity, CARDROOM_FIELD(userId), CARDROOM_FIELD(token), CARDROOM_FIELD(name))
};

// Each byte becomes two digits, high half first: 175 gives 10 and 15, so "af". The result is twice
// as long as `bytes`.
std::string RandomHex(std::size_t bytes) {
    static const char* digits = "0123456789abcdef";
    std::random_device device;
    std::uniform_int_distribution<int> byte(0, 255);
    std::string text;
    text.reserve(bytes * 2);
    for (std::size_t i = 0; i < bytes; ++i) {
        const int value = byte(device);
        text += digits[value >> 4];
        text += digits[value & 15];
    }
    return text;
}

} // namespace

LocalIdentityStore::LocalIdentityStore(platform::IKeyStore& keyStore)
    : LocalIdentityStore(keyStore, engine::DataDirectory::Path()) {
}

LocalIdentityStore::LocalIdentityStore(platform::IKeyStore& keyStore, std::filesystem::path directory)
    : _keyStore(keyStore), _path(std::move(directory) / FILE_NAME) {
}

LocalIdentity LocalIdentityStore::Get(const std::string& provider) {
    Load();
    auto found = _identities.find(provider);
    if (found != _identities.end()) {
        return found->second;
    }
    LocalIdentity identity{RandomHex(16), RandomHex(32), SystemUserName()};
    // Registered before the token goes anywhere else, as the loading path does for tokens read
    // from the file.
    Lumbermill::RegisterSecret(identity.token);
    // Has to precede Save, which writes what the map holds.
    _identities.emplace(provider, identity);
    Save();
    Lumbermill::Log("Made the local " + provider + " identity of " + identity.name);
    return identity;
}

void LocalIdentityStore::Load() {
    if (_loaded) {
        return;
    }
    // Set before reading, so a failed load is not tried again and cannot later overwrite
    // identities made in the meantime.
    _loaded = true;
    std::error_code ec;
    if (!std::filesystem::exists(_path, ec)) {
        return;
    }
    std::string error;
    auto text = engine::AtomicFile::Read(_path, &error);
    // A failed read is turned into a failed parse result, so both kinds of error share the branch
    // below.
    auto parsed = text ? engine::json::Parse<std::map<std::string, StoredIdentity>>(*text)
                       : engine::json::Result<std::map<std::string, StoredIdentity>>::Fail(error);
    if (!parsed) {
        Lumbermill::LogError("The local identities " + _path.string() + " cannot be read (" + parsed.error() +
                             "); " + KeepAside() + "; new ones are made");
        return;
    }
    bool dropped = false;
    for (const auto& [provider, stored] : parsed.value()) {
        auto token = _keyStore.Unprotect(stored.token);
        // One bad entry is skipped without losing the others. With no entry in the map, the next
        // Get for that provider makes a fresh user id and token.
        if (!token || stored.userId.empty()) {
            Lumbermill::LogError("The local " + provider + " identity cannot be opened; a new one is made");
            dropped = true;
            continue;
        }
        Lumbermill::RegisterSecret(*token);
        _identities[provider] = LocalIdentity{stored.userId, *token, stored.name};
    }
    // One copy serves however many entries were dropped. The file is still complete here, as Load
    // itself never saves.
    if (dropped) {
        Lumbermill::LogError("The local identities " + _path.string() + ": " + KeepAside());
    }
}

std::string LocalIdentityStore::KeepAside() const {
    // The next save rewrites the file without what could not be read; the copy keeps the player's account.
    const auto bad = engine::KeyValueStore::BadPathFor(_path);
    std::error_code ec;
    std::filesystem::copy_file(_path, bad, std::filesystem::copy_options::overwrite_existing, ec);
    return ec ? "keeping a copy failed: " + ec.message() : "kept as " + bad.string();
}

// Rewrites the file from the whole map, protecting each token anew. A failed write is only logged:
// Get still returns the identity, which then lasts for this run unless a later save succeeds.
void LocalIdentityStore::Save() const {
    std::map<std::string, StoredIdentity> stored;
    for (const auto& [provider, identity] : _identities) {
        stored[provider] = StoredIdentity{identity.userId, _keyStore.Protect(identity.token), identity.name};
    }
    std::string error;
    if (!engine::AtomicFile::Write(_path, engine::json::Dump(stored), &error)) {
        Lumbermill::LogError("The local identities cannot be written: " + error);
    }
}

// Tries the account's full name, then its login name, then the USER variable, passing over empty
// ones. A comment field of "Player One,Room 5" gives "Player One".
std::string LocalIdentityStore::SystemUserName() {
    if (const passwd* entry = ::getpwuid(::getuid())) {
        // The full name is the first comma-separated part of the account's comment.
        std::string fullName = entry->pw_gecos != nullptr ? entry->pw_gecos : "";
        fullName = fullName.substr(0, fullName.find(','));
        if (!fullName.empty()) {
            return fullName;
        }
        if (entry->pw_name != nullptr && *entry->pw_name != '\0') {
            return entry->pw_name;
        }
    }
    if (const char* user = std::getenv("USER"); user != nullptr && *user != '\0') {
        return user;
    }
    return "Player";
}

} // namespace cardroom::session
