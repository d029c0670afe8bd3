#pragma once

#include "platform/KeyStore.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace cardroom::engine {

// The key store of the desktop build: XSalsa20-Poly1305 (libsodium's secretbox) with a random 32-byte key in
// a file that only the user may read (0600) in the data directory. A protected value is "sb1:" followed by
// the base64 of the nonce and the ciphertext. A missing key file is created; one with group or other access
// is narrowed to 0600; a damaged one is replaced (what it protected can no longer be opened). When no key
// file can be kept, a key for this run only is used and the problem is logged.
class SecretBoxKeyStore final : public platform::IKeyStore {
public:
    static constexpr const char* FileName = "keystore.key";
    static constexpr const char* Prefix = "sb1:";

    explicit SecretBoxKeyStore(std::filesystem::path keyFile);
    ~SecretBoxKeyStore() override;
    SecretBoxKeyStore(const SecretBoxKeyStore&) = delete;
    SecretBoxKeyStore& operator=(const SecretBoxKeyStore&) = delete;

    std::string Protect(const std::string& secret) override;
    std::optional<std::string> Unprotect(const std::string& stored) override;
    bool LooksProtected(const std::string& stored) const override;

    // False when the key is for this run only.
    bool IsPersistent() const { return _persistent; }

private:
    bool LoadKey();
    bool CreateKey();

    std::filesystem::path _keyFile;
    std::array<unsigned char, 32> _key{};
    bool _persistent = false;
};

} // namespace cardroom::engine
