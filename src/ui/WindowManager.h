#pragma once

#include <deque>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "lobby/ISoundManager.h"
#include "ui/IBlurCanvas.h"
#include "ui/ILayerContainer.h"
#include "ui/IViewControllerFactory.h"
#include "ui/IViewFactory.h"
#include "ui/IWindowManager.h"

namespace cardroom::ui {

// The window manager of one scene. It makes each controller class once and reuses it, binds it to its view
// at every opening, keeps at most one open view per view type, queues pop-ups behind the open one, replaces
// a screen (or HUD, panel) of another class by closing it first, sets the dimmer behind a view and the HUD
// above it, and plays the pop-up sounds.
//
// Closing runs, once the hide animation has ended: the caller's callback, the controller's release, the
// showing of the next queued pop-up, and last the deactivation of the closed view. A screen that replaces
// another is shown after the old one's release. Main thread only.
class WindowManager final : public IWindowManager, public engine::IDisposable {
public:
    CARDROOM_INJECT(IViewFactory&, IViewControllerFactory&, ILayerContainer&, IBlurCanvas&,
                    lobby::ISoundManager&);
    WindowManager(IViewFactory& viewFactory, IViewControllerFactory& controllerFactory,
                  ILayerContainer& layers, IBlurCanvas& blurCanvas, lobby::ISoundManager& soundManager);
    ~WindowManager() override;

    void Close(ViewType viewType, ViewCallback callback = {}) override;
    // Disposes every disposable controller made so far, forgets the queue and both maps.
    void Dispose() override;

    // The controller whose view is open on the type (null when none is).
    IViewController* OpenControllerOf(ViewType viewType) const;
    std::size_t QueuedPopupCount() const { return _popupsQueue.size(); }

protected:
    void OpenController(ControllerRequest request, ViewCallback callback) override;

private:
    using Controller = std::shared_ptr<IViewController>;

    void OnViewArrived(const Controller& controller, IView& view, ViewCallback callback);
    void ApplyShowOptions(const IView& view);
    void Show(const Controller& controller, ViewType viewType, ViewCallback callback);
    void ShowQueuedPopup(std::pair<Controller, ViewCallback> popup);
    void CloseAndThen(ViewType viewType, ViewCallback callback, ViewCallback afterRelease);

    IViewFactory& _viewFactory;
    IViewControllerFactory& _controllerFactory;
    ILayerContainer& _layers;
    IBlurCanvas& _blurCanvas;
    lobby::ISoundManager& _soundManager;

    std::map<ViewType, Controller> _controllerByViewType;
    std::unordered_map<std::type_index, Controller> _controllerByType;
    std::deque<std::pair<Controller, ViewCallback>> _popupsQueue;
    std::vector<std::shared_ptr<engine::IDisposable>> _disposables;
    // Callbacks that outlive the manager (a view arriving or an animation ending after the scene) do nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace cardroom::ui
