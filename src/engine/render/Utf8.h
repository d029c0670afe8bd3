#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace cardroom::engine::utf8 {

// What a byte that does not start a well-formed sequence decodes to.
inline constexpr char32_t INVALID = 0xFFFFFFFF;

// The code point that starts at `at` and the number of bytes it takes; a malformed or cut-off sequence gives
// INVALID for its first byte alone, so that reading goes on with the next one.
inline std::pair<char32_t, std::size_t> Decode(std::string_view text, std::size_t at) {
    const auto b0 = static_cast<unsigned char>(text[at]);
    const std::size_t length = b0 < 0x80           ? 1
                               : (b0 >> 5) == 0x6  ? 2
                               : (b0 >> 4) == 0xE  ? 3
                               : (b0 >> 3) == 0x1E ? 4
                                                   : 0;
    if (length == 1) {
        return {b0, 1};
    }
    if (length == 0 || at + length > text.size()) {
        return {INVALID, 1};
    }
    char32_t cp = b0 & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[at + i]);
        if ((b & 0xC0) != 0x80) {
            return {INVALID, 1};
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, length};
}

inline void Append(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace cardroom::engine::utf8
