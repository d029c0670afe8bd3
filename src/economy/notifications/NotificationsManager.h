#pragma once

#include "economy/notifications/NotificationsModel.h"
#include "economy/notifications/NotificationsService.h"
#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "engine/reactive/Subscription.h"
#include "session/SessionService.h"
#include "ui/IWindowManager.h"

namespace cardroom::economy {

// Shows the notifications with gifts one after the other in the reward pop-up: a non-empty list opens it for
// its first entry; when it has been released the first entry is dropped and the next one is shown. After the
// last one the profile is fetched again: the server granted the gifts when it answered, and a profile
// answer that crossed that grant on the way would otherwise count them twice on the HUD. Observes the model
// on the main thread. One per lobby scene.
class NotificationsManager final : public engine::IInitializable, public engine::IDisposable {
public:
    CARDROOM_INJECT(NotificationsModel&, NotificationsService&, ui::IWindowManager&,
                    session::SessionService&);
    NotificationsManager(NotificationsModel& model, NotificationsService& service,
                         ui::IWindowManager& windowManager, session::SessionService& sessionService)
        : _model(model), _service(service), _windowManager(windowManager), _sessionService(sessionService) {}

    void Initialize() override;
    void Dispose() override { _subscriptions.Dispose(); }

    void GetNotifications() { _service.CheckForNotifications(); }

private:
    void OnNotificationsChanged(const NotificationList& notifications);
    void OnFinishedShowingReward(bool finished);

    NotificationsModel& _model;
    NotificationsService& _service;
    ui::IWindowManager& _windowManager;
    session::SessionService& _sessionService;
    engine::DisposableGroup _subscriptions;
};

} // namespace cardroom::economy
