#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "engine/runtime/Lifetime.h"
#include "engine/scenegraph/Event.h"
#include "ui/ISoundManager.h"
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
// showing of what waited for this close (a replacing screen, the next queued pop-up, a request that came in
// while the view was hiding), and last the deactivation of the closed view (unless it was that next one).
// Requests that overlap animations keep their order and each callback runs once; src/ui/README.md tells the
// rules. Main thread only.
class WindowManager final : public IWindowManager, public engine::IDisposable {
public:
    CARDROOM_INJECT(IViewFactory&, IViewControllerFactory&, ILayerContainer&, IBlurCanvas&,
                    ui::ISoundManager&);
    WindowManager(IViewFactory& viewFactory, IViewControllerFactory& controllerFactory,
                  ILayerContainer& layers, IBlurCanvas& blurCanvas, ui::ISoundManager& soundManager);
    ~WindowManager() override;

    void Close(ViewType viewType, ViewCallback callback = {}) override;
    // Disposes every disposable controller made so far, forgets the queues and both maps. What was in
    // progress stops: no callback of this manager runs afterwards.
    void Dispose() override;

    // Raised when a view of any scene's window manager has finished opening (its show animation has ended),
    // before the opener's callback runs: for tools that follow the screens as a player sees them (the
    // autoplay, its screenshots). Main thread only.
    static engine::Event<const IView&>& OnAnyViewShown();

    // The controller whose view is open on the type (null when none is).
    IViewController* OpenControllerOf(ViewType viewType) const;
    std::size_t QueuedPopupCount() const { return _popupsQueue.size(); }
    // Requests for a type other than Popup whose view has arrived and that wait for a close on the type.
    std::size_t WaitingCount(ViewType viewType) const;

protected:
    void OpenController(ControllerRequest request, ViewCallback callback) override;

private:
    using Controller = std::shared_ptr<IViewController>;
    // One opening whose view has arrived.
    struct Request {
        Controller controller;
        IView* view = nullptr;
        ViewCallback callback;
        // Whether the controller has been initialised for this opening yet.
        bool initialized = false;
    };

    void OpenPopup(Request request);
    void OpenOther(Request request);
    void Serve(Request request);
    void Initialize(Request& request);
    void ApplyShowOptions(const IView& view);
    void Show(Request request, ViewType viewType);
    void ShowNextPopup();
    void ServeWaiting(ViewType viewType);
    void CloseAndThen(ViewType viewType, ViewCallback callback, ViewCallback afterRelease);

    IViewFactory& _viewFactory;
    IViewControllerFactory& _controllerFactory;
    ILayerContainer& _layers;
    IBlurCanvas& _blurCanvas;
    ui::ISoundManager& _soundManager;

    std::map<ViewType, Controller> _controllerByViewType;
    std::unordered_map<std::type_index, Controller> _controllerByType;
    std::deque<Request> _popupsQueue;
    // Per type other than Popup: the requests that wait for the closes in progress on it, in order.
    std::map<ViewType, std::deque<Request>> _waiting;
    std::map<ViewType, int> _closesInProgress;
    // Controllers initialised and not yet released, and those whose view is hiding.
    std::set<const IViewController*> _bound;
    std::set<const IViewController*> _hiding;
    std::vector<std::shared_ptr<engine::IDisposable>> _disposables;
    // Callbacks that outlive the manager (a view arriving or an animation ending after the scene) do nothing.
    // Every step that runs code of a controller or a caller may end the scene, and this manager with it: each
    // such step checks a watch of this lifetime before it goes on.
    engine::Lifetime _lifetime;
};

} // namespace cardroom::ui
