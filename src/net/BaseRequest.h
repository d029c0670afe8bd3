#pragma once

#include "log/Lumbermill.h"
#include "engine/json/Json.h"
#include "net/RequestHandler.h"
#include "net/RequestHeaders.h"
#include "platform/Http.h"

#include <memory>
#include <string>
#include <utility>

namespace cardroom::net {

// 200 to 299, and 304.
bool IsSuccessStatusCode(int statusCode);
// An answer with nothing but white space in it decodes to no object.
bool IsEmptyAnswer(const std::string& body);
void LogUndecodableAnswer(const std::string& url, const std::string& error);

// One HTTP exchange: a JSON body (K) out, a JSON answer (T) in. Made with std::make_shared; the exchange
// keeps it alive until the completion has run.
template <class T, class K> class BaseRequest : public std::enable_shared_from_this<BaseRequest<T, K>> {
public:
    using Success = typename net::RequestHandler<T>::Success;
    using Fail = typename net::RequestHandler<T>::Fail;

    // The request with its body serialised (UTF-8, every field, nulls included), "Content-type" set to
    // "application/json" and then `headers` in their order.
    BaseRequest(std::shared_ptr<platform::IHttpClient> http, std::string url, std::string method,
                const K& requestData, Success success, Fail error, const RequestHeaders& headers)
        : BaseRequest(std::move(http), std::move(url), std::move(method)) {
        _successHandler = std::move(success);
        _errorHandler = std::move(error);
        SetHeader(_request.headers, "Content-type", "application/json");
        for (const auto& [name, value] : headers) {
            SetHeader(_request.headers, name, value);
        }
        _request.body = engine::json::Dump(requestData);
    }

    // Prepares the request only: no body, no headers.
    BaseRequest(std::shared_ptr<platform::IHttpClient> http, std::string url, std::string method)
        : _http(std::move(http)) {
        _request.url = std::move(url);
        _request.method = std::move(method);
    }

    // Logs the address and hands the request to the HTTP client; returns what was sent. The request lets go
    // of the client (which holds the request through its completion), so that nothing keeps the two alive.
    platform::HttpRequest SendRequest() {
        log::Lumbermill::LogRequestSend(_request.url);
        auto http = std::move(_http);
        if (!http) {
            RequestHandler(_request, platform::HttpResponse{false, 0, "no HTTP client", {}});
            return _request;
        }
        auto self = this->shared_from_this();
        http->Send(_request, [self](const platform::HttpResponse& response) {
            self->RequestHandler(self->_request, response);
        });
        return _request;
    }

    // The completion: success for 200-299 and 304 with the decoded answer (none for an empty one), fail with
    // the status code and reason phrase otherwise, fail(0, what happened) without any answer. An answer that
    // does not decode as T is logged and reaches neither handler.
    void RequestHandler(const platform::HttpRequest& request, const platform::HttpResponse& response) {
        if (!response.hasResponse) {
            log::Lumbermill::LogRequestFail(request.url, 0, response.reason);
            if (_errorHandler) {
                _errorHandler(0, response.reason);
            }
            return;
        }
        if (!IsSuccessStatusCode(response.statusCode)) {
            log::Lumbermill::LogRequestFail(request.url, response.statusCode, response.reason);
            if (_errorHandler) {
                _errorHandler(response.statusCode, response.reason);
            }
            return;
        }
        log::Lumbermill::LogRequestSuccess(request.url, response.body);
        std::optional<T> answer;
        if (!IsEmptyAnswer(response.body)) {
            auto decoded = engine::json::Parse<T>(response.body);
            if (!decoded) {
                LogUndecodableAnswer(request.url, decoded.error());
                return;
            }
            answer = std::move(decoded).value();
        }
        if (_successHandler) {
            _successHandler(answer);
        }
    }

    const platform::HttpRequest& Request() const { return _request; }

private:
    std::shared_ptr<platform::IHttpClient> _http;
    Success _successHandler;
    Fail _errorHandler;
    platform::HttpRequest _request;
};

} // namespace cardroom::net
