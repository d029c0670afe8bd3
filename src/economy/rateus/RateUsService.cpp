/*
 * Posts the rating for the current user and hands the outcome to the caller's handlers. Both
 * handlers are optional and are wrapped in the service's lifetime guard, which disposal ends.
 */
#include "economy/rateus/RateUsService.h"

#include "net/RequestInfo.h"
#include "net/requests/RateUsRequestBody.h"

namespace cardroom::economy {

void RateUsService::SendRateRequest(int rate, SuccessHandler onSuccess, FailHandler onFail) {
    net::RequestInfo<net::RateUsResponseBody, net::RateUsRequestBody> info;
    info.type = net::RequestType::RateUs;
    info.requestBody.userId = _profile.UserId();
    info.requestBody.state = rate;
    info.requestHandler.success = _lifetime.Guard(
        [onSuccess = std::move(onSuccess)](const std::optional<net::RateUsResponseBody>& answer) {
            if (onSuccess) {
                // An empty answer is passed on as a default-constructed body, so the caller has
                // one type to examine.
                onSuccess(answer.value_or(net::RateUsResponseBody{}));
            }
        });
    info.requestHandler.fail =
        _lifetime.Guard([onFail = std::move(onFail)](int statusCode, const std::string& message) {
            if (onFail) {
                onFail(statusCode, message);
            }
        });
    _networkService.RequestPost(info);
}

} // namespace cardroom::economy
