#pragma once

#include <functional>

#include "economy/notenough/NotEnoughPopups.h"
#include "economy/store/StoreModel.h"
#include "engine/canvas/RectTransform.h"
#include "engine/input/InputSystem.h"
#include "engine/reactive/Subscription.h"
#include "engine/runtime/TimerScheduler.h"
#include "engine/scenegraph/World.h"
#include "ui/BaseViewController.h"
#include "ui/IWindowManager.h"

namespace cardroom::economy {

// What the three not-enough pop-ups share: one close per opening (a press while the pop-up already closes
// does nothing) and, for those that want it, a close on a press of the primary pointer outside the panel,
// checked on every frame while the pop-up is open.
template <class TView> class NotEnoughPopupController : public ui::BaseViewController<TView> {
protected:
    NotEnoughPopupController(ui::IWindowManager& windowManager, engine::TimerScheduler& timers, bool closesOnTapOutside)
        : _windowManager(windowManager), _timers(timers), _closesOnTapOutside(closesOnTapOutside) {}

    // The view's buttons, subscribed at every opening.
    virtual void SubscribeButtons(engine::DisposableGroup& subscriptions) = 0;

    void OnInitialize() override {
        _closing = false;
        SubscribeButtons(_subscriptions);
        if (_closesOnTapOutside) {
            _subscriptions += _timers.WaitUntil([this] { return WasPressedOutside(); }, [this] { ClosePopup(); });
        }
    }
    void OnRelease() override { _subscriptions.Dispose(); }
    void OnDispose() override {}

    // Closes the pop-up; `then` runs once it has closed.
    void ClosePopup(std::function<void()> then = {}) {
        if (_closing) {
            return;
        }
        _closing = true;
        _windowManager.Close(ui::ViewType::Popup, std::move(then));
    }

    // Closes the pop-up with the store's tab set, and opens the store when it has closed.
    void CloseToStore(IStoreModel& store, StoreTabType tab);

    ui::IWindowManager& _windowManager;

private:
    bool WasPressedOutside() const {
        if (_closing || this->_view == nullptr || this->_view->MouseBounds() == nullptr) {
            return false;
        }
        const engine::InputSystem& input = this->_view->RootNode().GetWorld().Input();
        return input.WasPrimaryButtonPressedThisFrame() &&
               !this->_view->MouseBounds()->ContainsScreenPoint(input.PrimaryPointerPosition());
    }

    engine::TimerScheduler& _timers;
    engine::DisposableGroup _subscriptions;
    bool _closesOnTapOutside;
    bool _closing = false;
};

// Opened when the server refuses a game for lack of gold: buy goes to the store's gold packs, earn to its
// free items; a press outside the panel closes it.
class NotEnoughGoldPopupController final : public NotEnoughPopupController<NotEnoughGoldsPopup> {
public:
    CARDROOM_INJECT(ui::IWindowManager&, engine::TimerScheduler&, IStoreModel&);
    NotEnoughGoldPopupController(ui::IWindowManager& windowManager, engine::TimerScheduler& timers, IStoreModel& store)
        : NotEnoughPopupController(windowManager, timers, true), _store(store) {}

protected:
    void SubscribeButtons(engine::DisposableGroup& subscriptions) override;

private:
    IStoreModel& _store;
};

// Opened when the player lacks the silver for the bonus game; only its ok button closes it.
class NotEnoughSilversPopupController final : public NotEnoughPopupController<NotEnoughSilversPopup> {
public:
    CARDROOM_INJECT(ui::IWindowManager&, engine::TimerScheduler&);
    NotEnoughSilversPopupController(ui::IWindowManager& windowManager, engine::TimerScheduler& timers)
        : NotEnoughPopupController(windowManager, timers, false) {}

protected:
    void SubscribeButtons(engine::DisposableGroup& subscriptions) override;
};

// The crystal member of the family: buy goes to the store's crystal packs; a press outside closes it.
class NotEnoughCrystalPopupController final : public NotEnoughPopupController<NotEnoughCrystalsPopup> {
public:
    CARDROOM_INJECT(ui::IWindowManager&, engine::TimerScheduler&, IStoreModel&);
    NotEnoughCrystalPopupController(ui::IWindowManager& windowManager, engine::TimerScheduler& timers, IStoreModel& store)
        : NotEnoughPopupController(windowManager, timers, true), _store(store) {}

protected:
    void SubscribeButtons(engine::DisposableGroup& subscriptions) override;

private:
    IStoreModel& _store;
};

} // namespace cardroom::economy
