/*
 * Takes a request from controller to visible view and back. OpenController finds or makes the
 * controller and asks for its view; the arrival goes to OpenPopup or OpenOther, which show it or
 * queue it. CloseAndThen frees the type at once but releases the controller only after the hide
 * animation, then lets the next request in. The maps, queues and sets are shared by all these
 * steps, so each is updated before a call that may come back into the manager.
 */
#include "ui/WindowManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/runtime/MainThreadGuard.h"

namespace cardroom::ui {

WindowManager::WindowManager(IViewFactory& viewFactory, IViewControllerFactory& controllerFactory,
                             ILayerContainer& layers, IBlurCanvas& blurCanvas,
                             ui::ISoundManager& soundManager)
    : _viewFactory(viewFactory), _controllerFactory(controllerFactory), _layers(layers),
      _blurCanvas(blurCanvas), _soundManager(soundManager) {
}

WindowManager::~WindowManager() {
    _lifetime.End();
}

engine::Event<const IView&>& WindowManager::OnAnyViewShown() {
    static engine::Event<const IView&> shown;
    return shown;
}

IViewController* WindowManager::OpenControllerOf(ViewType viewType) const {
    auto it = _controllerByViewType.find(viewType);
    return it == _controllerByViewType.end() ? nullptr : it->second.get();
}

std::size_t WindowManager::WaitingCount(ViewType viewType) const {
    auto it = _waiting.find(viewType);
    return it == _waiting.end() ? 0 : it->second.size();
}

void WindowManager::OpenController(ControllerRequest request, ViewCallback callback) {
    CARDROOM_ASSERT_MAIN_THREAD("IWindowManager::Open (post it to the main thread)");
    Controller controller;
    if (auto it = _controllerByType.find(request.type); it != _controllerByType.end()) {
        controller = it->second;
    } else {
        // Made once per type and kept in the cache, so a later opening reuses the same object with
        // whatever state it holds. Disposable controllers are also listed for Dispose.
        controller = request.create(_controllerFactory);
        if (auto disposable = std::dynamic_pointer_cast<engine::IDisposable>(controller)) {
            _disposables.push_back(std::move(disposable));
        }
        _controllerByType.emplace(request.type, controller);
    }
    engine::LifetimeWatch alive = _lifetime.Watch();
    _viewFactory.GetViewForControllerType(
        request.typeKey, [this, alive, controller, callback = std::move(callback)](IView& view) mutable {
            if (!alive.Alive()) {
                return;
            }
            // A view already made arrives inside the call to the view factory, so the opening may
            // run to its end before OpenController returns.
            Request arrived{std::move(controller), &view, std::move(callback)};
            if (view.GetViewType() == ViewType::Popup) {
                OpenPopup(std::move(arrived));
            } else {
                OpenOther(std::move(arrived));
            }
        });
}

// Marks the controller as bound until its release; OpenPopup reads that mark to tell whether a new
// request must leave the view alone.
void WindowManager::Initialize(Request& request) {
    request.controller->Initialize(*request.view);
    _bound.insert(request.controller.get());
    request.initialized = true;
}

void WindowManager::OpenPopup(Request request) {
    // A pop-up whose controller is in use (open, queued or sliding out) waits behind that use: it is
    // initialised when its turn comes, and its view, which is that use's, is left alone.
    const bool inUse = _bound.contains(request.controller.get()) ||
                       std::any_of(_popupsQueue.begin(), _popupsQueue.end(), [&request](const Request& queued) {
                           return queued.controller == request.controller;
                       });
    if (inUse || _controllerByViewType.contains(ViewType::Popup)) {
        // With pop-up A open, a first request for B is initialised, hidden and queued. A second
        // request for B finds it bound and is queued uninitialised, so B's pending content is not
        // overwritten.
        if (!inUse) {
            Initialize(request);
            request.view->RootNode().SetActive(false);
        }
        _popupsQueue.push_back(std::move(request));
        return;
    }
    Initialize(request);
    ApplyShowOptions(*request.view);
    Show(std::move(request), ViewType::Popup);
}

void WindowManager::OpenOther(Request request) {
    const ViewType viewType = request.view->GetViewType();
    // The second test keeps the order: a request that comes in while older ones are still being
    // served goes to the back of the line.
    if (_closesInProgress[viewType] > 0 || !_waiting[viewType].empty()) {
        // Served, in order, when the close has ended: as if it had been requested then.
        _waiting[viewType].push_back(std::move(request));
        return;
    }
    Serve(std::move(request));
}

void WindowManager::Serve(Request request) {
    const ViewType viewType = request.view->GetViewType();
    if (auto it = _controllerByViewType.find(viewType); it != _controllerByViewType.end()) {
        if (it->second != request.controller) {
            Initialize(request);
            // The new controller is initialised before the old view starts to hide, but is shown
            // only after the old one's release. Until then the type has no open controller and a
            // close in progress, so further requests wait.
            CloseAndThen(viewType, {}, [this, request, viewType] { Show(request, viewType); });
            return;
        }
        // The open class again: bound afresh (released, then initialised) and shown again.
        engine::LifetimeWatch alive = _lifetime.Watch();
        request.controller->Release();
        if (!alive.Alive()) {
            return;
        }
        _bound.erase(request.controller.get());
    }
    Initialize(request);
    ApplyShowOptions(*request.view);
    Show(std::move(request), viewType);
}

// With the view's layer at sorting order 20, the blur surface goes to 19, just behind it, and a
// HUD wanted on top goes to 21. CloseAndThen undoes both.
void WindowManager::ApplyShowOptions(const IView& view) {
    ILayer& layer = _layers.GetLayer(view.GetViewType());
    const int sortingOrder = layer.SortingOrder();
    _blurCanvas.ApplyOption(view.ShowOptions().blurOption, sortingOrder - 1, true);
    if (view.ShowOptions().hudIsOnTop) {
        _layers.GetLayer(ViewType::Hud).SetSortingOrder(sortingOrder + 1);
    }
}

void WindowManager::Show(Request request, ViewType viewType) {
    // Registered before ShowView, so that a completion callback that closes this type finds the
    // view open.
    _controllerByViewType[viewType] = request.controller;
    _layers.GetLayer(viewType).SetCanvasEnabled(true);
    if (viewType == ViewType::Popup) {
        _soundManager.PlayShowPopup();
    }
    engine::LifetimeWatch alive = _lifetime.Watch();
    request.controller->ShowView([alive, view = request.view, callback = std::move(request.callback)] {
        if (alive.Alive()) {
            if (view != nullptr) {
                OnAnyViewShown().Invoke(*view);
            }
            // Checked again because a listener of the event may have ended the scene, and the
            // opener's callback must not run after that.
            if (alive.Alive()) {
                Invoke(callback);
            }
        }
    });
}

void WindowManager::ShowNextPopup() {
    // A pop-up opened directly while the last one was sliding out is on screen now: the next one waits for
    // it. The next one whose own view is still sliding out waits for the end of that close.
    if (_controllerByViewType.contains(ViewType::Popup) || _popupsQueue.empty() ||
        _hiding.contains(_popupsQueue.front().controller.get())) {
        return;
    }
    Request next = std::move(_popupsQueue.front());
    _popupsQueue.pop_front();
    // The request was queued while its controller was in use. That use has been released by now,
    // so the controller can be bound afresh.
    if (!next.initialized) {
        engine::LifetimeWatch alive = _lifetime.Watch();
        Initialize(next);
        if (!alive.Alive()) {
            return;
        }
    }
    // Its own dimmer and HUD order, as when it is opened directly: the close before it has just taken the
    // last pop-up's away, and a pop-up over an undimmed, tappable screen is not a pop-up.
    ApplyShowOptions(*next.view);
    Show(std::move(next), ViewType::Popup);
}

void WindowManager::ServeWaiting(ViewType viewType) {
    engine::LifetimeWatch alive = _lifetime.Watch();
    // A served request may itself start a close, which stops the loop. With X and Y of different
    // classes waiting and nothing open, X is shown, Y starts closing X, and the count of 1 leaves
    // the rest to the end of that close.
    while (alive.Alive() && _closesInProgress[viewType] == 0 && !_waiting[viewType].empty()) {
        Request next = std::move(_waiting[viewType].front());
        _waiting[viewType].pop_front();
        Serve(std::move(next));
    }
}

void WindowManager::Close(ViewType viewType, ViewCallback callback) {
    CARDROOM_ASSERT_MAIN_THREAD("IWindowManager::Close (post it to the main thread)");
    CloseAndThen(viewType, std::move(callback), {});
}

void WindowManager::CloseAndThen(ViewType viewType, ViewCallback callback, ViewCallback afterRelease) {
    auto it = _controllerByViewType.find(viewType);
    if (it == _controllerByViewType.end()) {
        throw std::out_of_range("There is no view open on " + std::string(ViewTypeName(viewType)) +
                                " to close.");
    }
    Controller controller = it->second;
    // The type counts as free from here on: a second Close throws, and a pop-up of another class
    // can open while this one slides out. The local copy keeps the controller at hand.
    _controllerByViewType.erase(it);
    ILayer& hud = _layers.GetLayer(ViewType::Hud);
    hud.ResetSortingOrder();
    if (viewType == ViewType::Popup) {
        _soundManager.PlayHidePopup();
    }
    _blurCanvas.ApplyOption(BlurOption::None, 0, true);
    hud.ResetSortingOrder();

    // Both records are made before HideView, so a hide that completes inside the call finds them
    // to remove.
    ++_closesInProgress[viewType];
    _hiding.insert(controller.get());
    engine::LifetimeWatch alive = _lifetime.Watch();
    controller->HideView([this, alive, controller, viewType, callback = std::move(callback),
                          afterRelease = std::move(afterRelease)] {
        if (!alive.Alive()) {
            return;
        }
        // The controller is still bound and the close still counted here, so a screen opened from
        // this callback waits until the release below is done.
        Invoke(callback);
        if (!alive.Alive()) {
            return;
        }
        controller->Release();
        if (!alive.Alive()) {
            return;
        }
        _bound.erase(controller.get());
        _hiding.erase(controller.get());
        // Lowered before the follow-up steps, as ServeWaiting serves nothing while the count is
        // above 0.
        --_closesInProgress[viewType];
        // A replacing view is shown before the waiting requests are served, so those act on it as
        // the open view.
        Invoke(afterRelease);
        if (!alive.Alive()) {
            return;
        }
        if (viewType == ViewType::Popup) {
            ShowNextPopup();
        } else {
            ServeWaiting(viewType);
        }
    });
}

void WindowManager::Dispose() {
    // Ended first, so that an animation or view answer set off by a controller's Dispose does
    // nothing. The controllers are let go only after each disposable one has been disposed.
    _lifetime.End();
    for (const auto& disposable : _disposables) {
        disposable->Dispose();
    }
    _disposables.clear();
    _popupsQueue.clear();
    _waiting.clear();
    _closesInProgress.clear();
    _bound.clear();
    _hiding.clear();
    _controllerByViewType.clear();
    _controllerByType.clear();
}

} // namespace cardroom::ui
