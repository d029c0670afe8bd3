/*
 * Posts the user's id and puts the answer into the model as a fresh read-only list.
 */
#include "economy/levelup/LevelupService.h"

#include "net/RequestInfo.h"
#include "net/requests/CheckLevelupRequestBody.h"
#include "net/responses/CheckLevelupResponseBody.h"

namespace cardroom::economy {

void LevelupService::CheckForLevelup() {
    net::RequestInfo<net::CheckLevelupResponseBody, net::CheckLevelupRequestBody> info;
    info.type = net::RequestType::CheckLevelUp;
    info.requestBody.userId = _profile.UserId();
    // The handler uses this, so the guard ties it to _lifetime, which ends on disposal or
    // destruction.
    info.requestHandler.success =
        _lifetime.Guard([this](const std::optional<net::CheckLevelupResponseBody>& answer) {
            if (answer) {
                // An empty array still replaces the list, with an empty one.
                _model.Levelups().SetValue(
                    std::make_shared<const std::vector<net::LevelupData>>(answer->begin(), answer->end()));
            }
        });
    _networkService.RequestPost(info);
}

} // namespace cardroom::economy
