#include "ui/WindowManager.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/runtime/MainThreadGuard.h"

namespace cardroom::ui {

WindowManager::WindowManager(IViewFactory& viewFactory, IViewControllerFactory& controllerFactory,
                             ILayerContainer& layers, IBlurCanvas& blurCanvas,
                             lobby::ISoundManager& soundManager)
    : _viewFactory(viewFactory), _controllerFactory(controllerFactory), _layers(layers),
      _blurCanvas(blurCanvas), _soundManager(soundManager) {
}

WindowManager::~WindowManager() {
    *_alive = false;
}

IViewController* WindowManager::OpenControllerOf(ViewType viewType) const {
    auto it = _controllerByViewType.find(viewType);
    return it == _controllerByViewType.end() ? nullptr : it->second.get();
}

void WindowManager::OpenController(ControllerRequest request, ViewCallback callback) {
    CARDROOM_ASSERT_MAIN_THREAD("IWindowManager::Open (post it to the main thread)");
    Controller controller;
    if (auto it = _controllerByType.find(request.type); it != _controllerByType.end()) {
        controller = it->second;
    } else {
        controller = request.create(_controllerFactory);
        if (auto disposable = std::dynamic_pointer_cast<engine::IDisposable>(controller)) {
            _disposables.push_back(std::move(disposable));
        }
        _controllerByType.emplace(request.type, controller);
    }
    std::weak_ptr<bool> alive = _alive;
    _viewFactory.GetViewForControllerType(
        request.typeKey, [this, alive, controller, callback = std::move(callback)](IView& view) mutable {
            auto live = alive.lock();
            if (live && *live) {
                OnViewArrived(controller, view, std::move(callback));
            }
        });
}

void WindowManager::OnViewArrived(const Controller& controller, IView& view, ViewCallback callback) {
    controller->Initialize(view);
    const ViewType viewType = view.GetViewType();
    if (auto it = _controllerByViewType.find(viewType); it != _controllerByViewType.end()) {
        if (viewType == ViewType::Popup) {
            view.RootNode().SetActive(false);
            _popupsQueue.emplace_back(controller, std::move(callback));
            return;
        }
        const IViewController& registered = *it->second;
        if (typeid(registered) != typeid(*controller)) {
            CloseAndThen(viewType, {}, [this, controller, viewType, callback = std::move(callback)] {
                Show(controller, viewType, callback);
            });
            return;
        }
    }
    ApplyShowOptions(view);
    Show(controller, viewType, std::move(callback));
}

void WindowManager::ApplyShowOptions(const IView& view) {
    ILayer& layer = _layers.GetLayer(view.GetViewType());
    const int sortingOrder = layer.SortingOrder();
    _blurCanvas.ApplyOption(view.ShowOptions().blurOption, sortingOrder - 1, true);
    if (view.ShowOptions().hudIsOnTop) {
        _layers.GetLayer(ViewType::Hud).SetSortingOrder(sortingOrder + 1);
    }
}

void WindowManager::Show(const Controller& controller, ViewType viewType, ViewCallback callback) {
    _controllerByViewType[viewType] = controller;
    _layers.GetLayer(viewType).SetCanvasEnabled(true);
    if (viewType == ViewType::Popup) {
        _soundManager.PlayShowPopup();
    }
    controller->ShowView(std::move(callback));
}

void WindowManager::ShowQueuedPopup(std::pair<Controller, ViewCallback> popup) {
    if (_controllerByViewType.contains(ViewType::Popup)) {
        // A pop-up was opened directly while the last one was sliding out: this one waits for it, first in
        // line, instead of being shown over it (which would leave the other one impossible to close).
        _popupsQueue.push_front(std::move(popup));
        return;
    }
    Show(popup.first, ViewType::Popup, std::move(popup.second));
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
    _controllerByViewType.erase(it);
    ILayer& hud = _layers.GetLayer(ViewType::Hud);
    hud.ResetSortingOrder();

    ViewCallback showNext;
    if (viewType == ViewType::Popup) {
        if (!_popupsQueue.empty()) {
            auto next = std::move(_popupsQueue.front());
            _popupsQueue.pop_front();
            showNext = [this, next = std::move(next)]() mutable { ShowQueuedPopup(std::move(next)); };
        }
        _soundManager.PlayHidePopup();
    }
    _blurCanvas.ApplyOption(BlurOption::None, 0, true);
    hud.ResetSortingOrder();

    std::weak_ptr<bool> alive = _alive;
    controller->HideView([alive, controller, callback = std::move(callback), showNext = std::move(showNext),
                          afterRelease = std::move(afterRelease)] {
        // Each step may end the scene (and with it this manager); what follows it then does not run.
        auto live = [&alive] {
            auto flag = alive.lock();
            return flag && *flag;
        };
        if (!live()) {
            return;
        }
        Invoke(callback);
        if (!live()) {
            return;
        }
        controller->Release();
        if (!live()) {
            return;
        }
        Invoke(showNext);
        if (live()) {
            Invoke(afterRelease);
        }
    });
}

void WindowManager::Dispose() {
    *_alive = false;
    for (const auto& disposable : _disposables) {
        disposable->Dispose();
    }
    _disposables.clear();
    _popupsQueue.clear();
    _controllerByViewType.clear();
    _controllerByType.clear();
}

} // namespace cardroom::ui
