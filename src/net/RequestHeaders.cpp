/*
 * Keeps a header list to one entry per name by a linear search: a match has its value overwritten
 * in place, so it keeps its position and first spelling.
 */
#include "net/RequestHeaders.h"

#include <algorithm>
#include <cctype>

namespace cardroom::net {

namespace {

bool SameName(const std::string& a, const std::string& b) {
    // The size test comes first because std::equal reads b for the whole length of a.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

void SetHeader(RequestHeaders& headers, const std::string& name, const std::string& value) {
    for (auto& header : headers) {
        if (SameName(header.first, name)) {
            header.second = value;
            return;
        }
    }
    headers.emplace_back(name, value);
}

} // namespace cardroom::net
