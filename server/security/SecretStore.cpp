#include "server/security/SecretStore.h"

#include "engine/log/Log.h"

#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace cardroom::server::security {

namespace {

constexpr std::string_view kAlphanumeric = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string Trim(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

std::string RandomAlphanumeric(std::size_t length) {
    std::string out;
    out.reserve(length);
    // Rejection sampling keeps the 62 characters equally likely (248 = 4 * 62).
    std::vector<unsigned char> bytes(length * 2 + 16);
    while (out.size() < length) {
        if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
            throw std::runtime_error("The random generator failed.");
        }
        for (unsigned char b : bytes) {
            if (b < 248 && out.size() < length) {
                out.push_back(kAlphanumeric[b % kAlphanumeric.size()]);
            }
        }
    }
    return out;
}

void WriteFileAtomically(const std::filesystem::path& file, const std::string& text, unsigned mode) {
    auto temporary = file;
    temporary += ".tmp";
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) {
        throw std::runtime_error("Cannot write " + temporary.string() + ": " + std::strerror(errno));
    }
    // open() honours the umask; the mode must hold exactly.
    ::fchmod(fd, static_cast<mode_t>(mode));
    std::size_t written = 0;
    while (written < text.size()) {
        const auto n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            throw std::runtime_error("Cannot write " + temporary.string() + ": " + std::strerror(errno));
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        throw std::runtime_error("Cannot write " + temporary.string() + ": " + std::strerror(errno));
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        throw std::runtime_error("Cannot replace " + file.string() + ": " + ec.message());
    }
}

std::string LoadOrCreateSecret(const std::filesystem::path& file, std::size_t length) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        auto secret = RandomAlphanumeric(length);
        WriteFileAtomically(file, secret + "\n", 0600);
        engine::Log::Info("Created the secret file " + file.string());
        return secret;
    }
    const auto permissions = std::filesystem::status(file, ec).permissions();
    using std::filesystem::perms;
    if (!ec && (permissions & (perms::group_all | perms::others_all)) != perms::none) {
        engine::Log::Warning("The secret file " + file.string() +
                             " was readable by others; narrowed to 0600");
        std::filesystem::permissions(file, perms::owner_read | perms::owner_write, ec);
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("Cannot read the secret file " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto secret = Trim(text.str());
    if (secret.size() < 16) {
        throw std::runtime_error("The secret file " + file.string() + " holds fewer than 16 characters");
    }
    return secret;
}

} // namespace cardroom::server::security
