/*
 * Produces a publication's payload as compact JSON text on demand. Text publications are copied as
 * they are; one viewed in the frame is first cut at its closing brace, then minified.
 */
#include "net/Publication.h"

#include <simdjson.h>

namespace cardroom::net {

namespace {

// The length of the JSON object that `text` starts with (its structure was checked when the frame was read).
std::size_t ObjectLength(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so an escaped quote does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            // For {"a":"}"},"x" the quoted brace is ignored and the result is 9.
            return i + 1;
        }
    }
    return text.size();
}

} // namespace

std::string Publication::RawText() const {
    if (!inDocument) {
        return std::string(payloadText);
    }
    const std::string_view payload = payloadText.substr(0, ObjectLength(payloadText));
    // Minifying only removes characters, so the payload's own size is enough room.
    std::string text(payload.size(), '\0');
    std::size_t length = 0;
    if (simdjson::minify(payload.data(), payload.size(), text.data(), length) != simdjson::SUCCESS) {
        return std::string(payload);
    }
    text.resize(length);
    return text;
}

} // namespace cardroom::net
