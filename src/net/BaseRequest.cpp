/*
 * Helpers that BaseRequest's completion uses to sort answers, kept outside the template.
 */
#include "net/BaseRequest.h"

#include <algorithm>
#include <cctype>

namespace cardroom::net {

bool IsSuccessStatusCode(int statusCode) {
    return (statusCode >= 200 && statusCode <= 299) || statusCode == 304;
}

bool IsEmptyAnswer(const std::string& body) {
    // True for a zero-length body too; unsigned char because isspace is undefined for negative
    // values.
    return std::all_of(body.begin(), body.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

void LogUndecodableAnswer(const std::string& url, const std::string& error) {
    log::Lumbermill::LogError("Request answer could not be read: " + url + " (" + error + ")");
}

} // namespace cardroom::net
