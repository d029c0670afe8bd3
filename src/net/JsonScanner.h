#pragma once

#include "engine/json/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cardroom::net {

// A cursor over JSON text for the fast reading of frames: one pass, no allocation, strict. It accepts only
// what the JSON layer accepts and reads the same values from it; what it is not sure of it refuses, and the
// caller then asks the JSON layer (so a refusal here says nothing about the text). It refuses, besides
// malformed JSON: strings with escapes, numbers it cannot read exactly (more than 18 digits, fractions where
// an integer is wanted, a value beyond double), a byte-order mark, nesting beyond
// engine::json::MaxNestingDepth.
//
// The text must be followed by a NUL byte and 8 more bytes of padding (the frame buffer's): the NUL ends
// every loop, and a NUL inside the text is refused.
class JsonScanner {
public:
    static constexpr std::size_t Padding = 32;

    JsonScanner(const char* text, const char* end) : _p(text), _end(end) {}

    const char* Position() const { return _p; }

    // The next character after white space (NUL at the end).
    char Peek() {
        SkipWhitespace();
        return *_p;
    }
    void Advance() { ++_p; }
    bool Consume(char c) {
        SkipWhitespace();
        if (*_p != c) {
            return false;
        }
        ++_p;
        return true;
    }
    // Only white space is left.
    bool AtEnd() {
        SkipWhitespace();
        return _p == _end;
    }

    // A member's key as the servers write it, quotes and colon included ("event":), in masked words to
    // compare eight bytes at a time; keys of up to MaxPatternKey characters.
    static constexpr std::size_t MaxPatternKey = 21;
    struct KeyPattern {
        std::array<std::uint64_t, 3> words{};
        std::array<std::uint64_t, 3> masks{};
        std::size_t wordCount = 0; // 0: the key is too long for a pattern
        std::size_t length = 0;
    };
    static KeyPattern PatternOf(std::string_view key) {
        KeyPattern pattern;
        if (key.size() > MaxPatternKey) {
            return pattern;
        }
        std::array<char, 24> text{};
        std::array<unsigned char, 24> mask{};
        text[0] = '"';
        std::memcpy(text.data() + 1, key.data(), key.size());
        text[key.size() + 1] = '"';
        text[key.size() + 2] = ':';
        pattern.length = key.size() + 3;
        std::memset(mask.data(), 0xFF, pattern.length);
        std::memcpy(pattern.words.data(), text.data(), text.size());
        std::memcpy(pattern.masks.data(), mask.data(), mask.size());
        pattern.wordCount = (pattern.length + 7) / 8;
        return pattern;
    }

    // The key `pattern` and its colon when they come next, written as the pattern has them; else nothing is
    // consumed. The text's bytes are then exactly the key's, which need no further check. Reads up to 24
    // bytes on, within the padding.
    [[gnu::always_inline]] bool MatchKey(const KeyPattern& pattern) {
        SkipWhitespace();
        for (std::size_t i = 0; i < pattern.wordCount; ++i) {
            std::uint64_t word;
            std::memcpy(&word, _p + 8 * i, sizeof word);
            if (((word ^ pattern.words[i]) & pattern.masks[i]) != 0) {
                return false;
            }
        }
        if (pattern.wordCount == 0) {
            return false;
        }
        _p += pattern.length;
        return true;
    }

    // A member's key and its ":".
    bool Key(std::string_view& key) { return String(key) && Consume(':'); }

    // A string without escapes, its UTF-8 checked: a view of the text between the quotes.
    [[gnu::always_inline]] bool String(std::string_view& out) {
        SkipWhitespace();
        if (*_p != '"') {
            return false;
        }
        const char* start = _p + 1;
        const char* end = start + PlainBytes(start);
        if (*end != '"') [[unlikely]] {
            end = RestOfString(end);
            if (end == nullptr) {
                return false;
            }
        }
        out = std::string_view(start, static_cast<std::size_t>(end - start));
        _p = end + 1;
        return true;
    }

    bool Literal(std::string_view word) {
        SkipWhitespace();
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (_p[i] != word[i]) {
                return false;
            }
        }
        _p += word.size();
        return true;
    }
    bool Null() { return Literal("null"); }
    bool Bool(bool& out) {
        if (Peek() == 't') {
            out = true;
            return Literal("true");
        }
        out = false;
        return Literal("false");
    }

    // An integer written without fraction or exponent, of at most 18 digits (exact in 64 bits).
    bool Integer(std::int64_t& out) {
        SkipWhitespace();
        const char* p = _p;
        const bool negative = *p == '-';
        p += negative ? 1 : 0;
        const char* digits = p;
        std::int64_t value = 0;
        if (*p == '0') {
            ++p;
        } else {
            while (IsDigit(*p)) {
                value = value * 10 + (*p - '0');
                ++p;
            }
        }
        // A fraction or an exponent (7.0, 1e2) is left to the JSON layer, as are more digits than 64 bits
        // hold exactly.
        if (p == digits || p - digits > 18 || *p == '.' || *p == 'e' || *p == 'E' || IsDigit(*p)) {
            return false;
        }
        _p = p;
        out = negative ? -value : value;
        return true;
    }

    // A finite number; integers of at most 18 digits exactly, the rest rounded as the JSON layer's strtod.
    bool Double(double& out) {
        const char* start = nullptr;
        bool integer = false;
        if (!Number(start, integer)) {
            return false;
        }
        return ToDouble(start, integer, out);
    }

    // Steps over one value (`depth`: its nesting, were it a container), checking it as above.
    bool Skip(std::size_t depth) {
        switch (Peek()) {
        case '{': {
            if (depth > engine::json::MaxNestingDepth) {
                return false;
            }
            ++_p;
            if (Peek() == '}') {
                ++_p;
                return true;
            }
            for (;;) {
                std::string_view key;
                if (!String(key) || !Consume(':') || !Skip(depth + 1)) {
                    return false;
                }
                const char c = Peek();
                ++_p;
                if (c == '}') {
                    return true;
                }
                if (c != ',') {
                    return false;
                }
            }
        }
        case '[': {
            if (depth > engine::json::MaxNestingDepth) {
                return false;
            }
            ++_p;
            if (Peek() == ']') {
                ++_p;
                return true;
            }
            for (;;) {
                if (!Skip(depth + 1)) {
                    return false;
                }
                const char c = Peek();
                ++_p;
                if (c == ']') {
                    return true;
                }
                if (c != ',') {
                    return false;
                }
            }
        }
        case '"': {
            std::string_view ignored;
            return String(ignored);
        }
        case 't':
            return Literal("true");
        case 'f':
            return Literal("false");
        case 'n':
            return Null();
        default: {
            double ignored = 0;
            return Double(ignored);
        }
        }
    }

private:
    void SkipWhitespace() {
        // The servers write compact JSON: one comparison passes over most positions.
        while (static_cast<unsigned char>(*_p) <= ' ' &&
               (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) {
            ++_p;
        }
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // How many bytes from `p` on are plain string characters (printable ASCII but the quote and the
    // backslash), sixteen at a time with SSE2 (reading up to 15 bytes past the first byte that is not, which
    // the padding after the text's NUL allows), else one by one.
    [[gnu::always_inline]] static std::size_t PlainBytes(const char* p) {
#if defined(__SSE2__)
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i space = _mm_set1_epi8(' ');
        for (std::size_t count = 0;; count += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + count));
            // Signed: below the space are the control characters and every byte from 0x80 on.
            const __m128i special =
                _mm_or_si128(_mm_cmplt_epi8(bytes, space),
                             _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
            if (const int mask = _mm_movemask_epi8(special); mask != 0) {
                return count + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
            }
        }
#else
        std::size_t count = 0;
        while (static_cast<unsigned char>(p[count]) >= 0x20 && static_cast<unsigned char>(p[count]) < 0x80 &&
               p[count] != '"' && p[count] != '\\') {
            ++count;
        }
        return count;
#endif
    }

    // The grammar of a JSON number; `integer` when it has neither fraction nor exponent.
    bool Number(const char*& start, bool& integer) {
        SkipWhitespace();
        start = _p;
        integer = true;
        if (*_p == '-') {
            ++_p;
        }
        if (*_p == '0') {
            ++_p;
        } else if (*_p >= '1' && *_p <= '9') {
            while (IsDigit(*_p)) {
                ++_p;
            }
        } else {
            return false;
        }
        if (*_p == '.') {
            integer = false;
            ++_p;
            if (!IsDigit(*_p)) {
                return false;
            }
            while (IsDigit(*_p)) {
                ++_p;
            }
        }
        if (*_p == 'e' || *_p == 'E') {
            integer = false;
            ++_p;
            if (*_p == '+' || *_p == '-') {
                ++_p;
            }
            if (!IsDigit(*_p)) {
                return false;
            }
            while (IsDigit(*_p)) {
                ++_p;
            }
        }
        return true;
    }

    bool ToDouble(const char* start, bool integer, double& out) {
        if (integer && _p - start <= 18) {
            std::int64_t value = 0;
            const bool negative = *start == '-';
            for (const char* digit = start + (negative ? 1 : 0); digit != _p; ++digit) {
                value = value * 10 + (*digit - '0');
            }
            out = static_cast<double>(negative ? -value : value);
            return true;
        }
        // Correctly rounded, as strtod; beyond double's range (either way) it is refused.
        const auto [end, error] = std::from_chars(start, _p, out);
        return error == std::errc() && end == _p && std::isfinite(out);
    }

    // The closing quote of a string from its first byte that is not plain on, or none for a control character
    // (the end's NUL too), an escape or malformed UTF-8. Out of line: the ids and codes of the game are
    // plain.
    [[gnu::noinline]] static const char* RestOfString(const char* p) {
        for (;;) {
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"') {
                return p;
            }
            if (c < 0x80) {
                return nullptr; // PlainBytes stops at nothing else below 0x80
            }
            const std::size_t length = Utf8Length(p);
            if (length == 0) {
                return nullptr;
            }
            p += length;
            p += PlainBytes(p);
        }
    }

    // The length of the multi-byte UTF-8 sequence at `p` as RFC 3629 allows it (no overlong forms, no
    // surrogates, at most U+10FFFF), or 0.
    static std::size_t Utf8Length(const char* p) {
        const auto byte = [p](int i) { return static_cast<unsigned char>(p[i]); };
        const auto continuation = [&](int i, unsigned char low = 0x80, unsigned char high = 0xBF) {
            return byte(i) >= low && byte(i) <= high;
        };
        const unsigned char lead = byte(0);
        if (lead >= 0xC2 && lead <= 0xDF) {
            return continuation(1) ? 2 : 0;
        }
        if (lead == 0xE0) {
            return continuation(1, 0xA0, 0xBF) && continuation(2) ? 3 : 0;
        }
        if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
            return continuation(1) && continuation(2) ? 3 : 0;
        }
        if (lead == 0xED) {
            return continuation(1, 0x80, 0x9F) && continuation(2) ? 3 : 0;
        }
        if (lead == 0xF0) {
            return continuation(1, 0x90, 0xBF) && continuation(2) && continuation(3) ? 4 : 0;
        }
        if (lead >= 0xF1 && lead <= 0xF3) {
            return continuation(1) && continuation(2) && continuation(3) ? 4 : 0;
        }
        if (lead == 0xF4) {
            return continuation(1, 0x80, 0x8F) && continuation(2) && continuation(3) ? 4 : 0;
        }
        return 0;
    }

    const char* _p;
    const char* _end;
};

} // namespace cardroom::net
