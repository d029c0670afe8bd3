/*
 * Posts the user's id and platform and publishes the returned notifications in the model, where
 * the manager picks them up.
 */
#include "economy/notifications/NotificationsService.h"

#include "log/PlatformInfo.h"
#include "net/RequestInfo.h"
#include "net/requests/CheckNotificationsRequestBody.h"
#include "net/responses/CheckNotificationsResponseBody.h"

namespace cardroom::economy {

void NotificationsService::CheckForNotifications() {
    net::RequestInfo<net::CheckNotificationsResponseBody, net::CheckNotificationsRequestBody> info;
    info.type = net::RequestType::CheckNotifications;
    info.requestBody.userId = _profile.UserId();
    info.requestBody.platform = log::PlatformInfo::GetPlatform();
    // The guard binds the handler to _lifetime, because it uses this and the answer may arrive
    // after disposal.
    info.requestHandler.success =
        _lifetime.Guard([this](const std::optional<net::CheckNotificationsResponseBody>& answer) {
            // A successful answer without notifications still replaces the list, with an empty
            // one.
            if (answer && answer->success) {
                _model.Notifications().SetValue(
                    std::make_shared<const std::vector<net::NotificationData>>(answer->notifications));
            }
        });
    _networkService.RequestPost(info);
}

} // namespace cardroom::economy
