#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace cardroom::server::security {

// A random secret kept in one file (mode 0600). The file is made on first use with `length` characters drawn
// uniformly from A-Z, a-z, 0-9 by the OpenSSL random generator and written atomically; later runs read it
// back (surrounding whitespace ignored). A file readable by others is narrowed to 0600 with a warning. Throws
// std::runtime_error when the file cannot be read or written, or holds fewer than 16 characters.
std::string LoadOrCreateSecret(const std::filesystem::path& file, std::size_t length);

// `length` characters drawn uniformly from A-Z, a-z, 0-9 by the OpenSSL random generator.
std::string RandomAlphanumeric(std::size_t length);

// Writes `text` to `file` through a temporary file in the same folder and a rename, with the given mode.
void WriteFileAtomically(const std::filesystem::path& file, const std::string& text, unsigned mode);

} // namespace cardroom::server::security
