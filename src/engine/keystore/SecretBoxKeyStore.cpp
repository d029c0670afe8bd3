/*
 * Encrypts texts for storage and opens them again under one key, settled in the constructor for
 * the life of the object. The constructor tries to read the key file, then to write a new one, and
 * failing both goes on with a random key in memory. Protect and Unprotect mirror each other's
 * layout, and text that cannot be opened comes back as an empty optional, not as an exception.
 */
#include "engine/keystore/SecretBoxKeyStore.h"

#include "engine/log/Log.h"

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace cardroom::engine {

// The header declares the key as a plain 32-byte array, while libsodium reads this constant's
// number of bytes from it.
static_assert(crypto_secretbox_KEYBYTES == 32);

namespace {

std::string Reason() {
    return std::strerror(errno);
}

// One write may take only part of the data: if 20 of 32 bytes are taken, the next call gets the
// last 12.
bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

SecretBoxKeyStore::SecretBoxKeyStore(std::filesystem::path keyFile) : _keyFile(std::move(keyFile)) {
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
    // CreateKey must run only after LoadKey has failed, since it overwrites both the key in memory
    // and the file.
    _persistent = LoadKey() || CreateKey();
    if (!_persistent) {
        Log::Error("Key store: no key file can be kept at \"" + _keyFile.string() +
                   "\"; protected values of this run will not open in the next one");
        randombytes_buf(_key.data(), _key.size());
    }
}

SecretBoxKeyStore::~SecretBoxKeyStore() {
    sodium_memzero(_key.data(), _key.size());
}

bool SecretBoxKeyStore::LoadKey() {
    int fd = ::open(_keyFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno != ENOENT) {
            Log::Error("Key store: cannot open \"" + _keyFile.string() + "\": " + Reason());
        }
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        Log::Warning("Key store: \"" + _keyFile.string() + "\" was readable by others; narrowed to 0600");
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    }
    // One byte more than a key, so that a longer file gives 33 bytes and is refused, where a
    // 32-byte buffer would accept its beginning as a key.
    unsigned char buffer[crypto_secretbox_KEYBYTES + 1];
    ssize_t size = ok ? ::read(fd, buffer, sizeof buffer) : -1;
    ::close(fd);
    if (size != static_cast<ssize_t>(crypto_secretbox_KEYBYTES)) {
        Log::Error("Key store: \"" + _keyFile.string() + "\" is not a key file; a new key replaces it");
        sodium_memzero(buffer, sizeof buffer);
        return false;
    }
    std::memcpy(_key.data(), buffer, _key.size());
    sodium_memzero(buffer, sizeof buffer);
    return true;
}

bool SecretBoxKeyStore::CreateKey() {
    std::error_code ec;
    if (_keyFile.has_parent_path()) {
        std::filesystem::create_directories(_keyFile.parent_path(), ec);
    }
    randombytes_buf(_key.data(), _key.size());
    // Written aside and renamed, so that a reader never sees half a key.
    auto temporary = _keyFile;
    // A leftover from an interrupted run has to go first, or O_EXCL makes the open below fail.
    temporary += ".tmp";
    ::unlink(temporary.c_str());
    int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        Log::Error("Key store: cannot create \"" + temporary.string() + "\": " + Reason());
        return false;
    }
    // The fsync comes before the rename, so that a crash does not leave the final name on a file
    // whose bytes never reached the disk.
    bool ok =
        ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, _key.data(), _key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temporary.c_str(), _keyFile.c_str()) != 0) {
        Log::Error("Key store: cannot write \"" + _keyFile.string() + "\": " + Reason());
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::string SecretBoxKeyStore::Protect(const std::string& secret) {
    // A 5-byte secret gives 24 bytes of nonce, 16 of authentication tag and 5 of ciphertext: 45
    // bytes, or 60 base64 characters, or 64 with the prefix.
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + secret.size());
    unsigned char* nonce = box.data();
    // A nonce must not be used twice under one key. Drawing a new one per call also makes equal
    // secrets give different texts.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), nonce,
                          _key.data());
    // The encoded length counts a terminating zero, which the resize below drops.
    std::string text(sodium_base64_encoded_len(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(std::strlen(text.c_str()));
    return Prefix + text;
}

std::optional<std::string> SecretBoxKeyStore::Unprotect(const std::string& stored) {
    if (!LooksProtected(stored)) {
        return std::nullopt;
    }
    std::string_view encoded = std::string_view(stored).substr(std::strlen(Prefix));
    if (encoded.empty()) {
        return std::nullopt;
    }
    std::vector<unsigned char> box(encoded.size());
    std::size_t size = 0;
    // The check for the minimum size keeps the unsigned subtraction below from wrapping around;
    // exactly the minimum is an empty secret.
    if (sodium_base642bin(box.data(), box.size(), encoded.data(), encoded.size(), nullptr, &size, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        size < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return std::nullopt;
    }
    std::string secret(size - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    // The tag is verified before anything is decrypted, so altered text or another key ends here.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(secret.data()),
                                   box.data() + crypto_secretbox_NONCEBYTES,
                                   size - crypto_secretbox_NONCEBYTES, box.data(), _key.data()) != 0) {
        return std::nullopt;
    }
    return secret;
}

bool SecretBoxKeyStore::LooksProtected(const std::string& stored) const {
    return stored.rfind(Prefix, 0) == 0;
}

} // namespace cardroom::engine
