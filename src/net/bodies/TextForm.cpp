/*
 * Turns floats and string lists into debug text.
 */
#include "net/bodies/TextForm.h"

#include <charconv>

namespace cardroom::net::TextForm {

std::string Float(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}

std::string Join(const std::vector<std::string>& items, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // No separator before the first item: "a" and "b" with ", " give "a, b".
        if (i > 0) {
            out += separator;
        }
        out += items[i];
    }
    return out;
}

} // namespace cardroom::net::TextForm
