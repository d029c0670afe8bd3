/*
 * Holds HTTP requests with their completions so that a test decides when and how each one ends.
 * Entries stay in the list after being answered, so an index keeps meaning the same request.
 */
#pragma once

#include "platform/Http.h"

#include <string>
#include <utility>
#include <vector>

namespace cardroom::tests {

// Keeps every request; the test answers each one when it likes, in any order.
class FakeHttpClient : public platform::IHttpClient {
public:
    struct Pending {
        platform::HttpRequest request;
        Completion completion;
    };

    void Send(platform::HttpRequest request, Completion completion) override {
        sent.push_back({std::move(request), std::move(completion)});
    }

    void Answer(std::size_t index, int statusCode, std::string reason, std::string body) {
        platform::HttpResponse response;
        response.hasResponse = true;
        response.statusCode = statusCode;
        response.reason = std::move(reason);
        response.body = std::move(body);
        // An index that was never sent makes at() throw std::out_of_range.
        sent.at(index).completion(response);
    }

    // Sets only the reason; hasResponse is left alone, whereas Answer sets it to true.
    void EndWithoutAnswer(std::size_t index, std::string reason) {
        platform::HttpResponse response;
        response.reason = std::move(reason);
        sent.at(index).completion(response);
    }

    std::vector<Pending> sent;
};

} // namespace cardroom::tests
