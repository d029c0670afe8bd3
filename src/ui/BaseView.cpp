/*
 * Opens and closes a view's node, through an animator when there is one. Configure reads the
 * options and OnCreated settles the animator and adds listeners, while Open and Close share a
 * counter that tells a late close whether the view has been opened again.
 */
#include "ui/BaseView.h"

#include "engine/scenegraph/Node.h"

namespace cardroom::ui {

void ViewComponent::OnAttached() {
    _transform = &engine::RectTransform::Of(GetNode());
}

void ViewComponent::Configure(engine::ComponentBuildContext& context) {
    // The names must stand in the order of the enum's values, since the chosen index is cast
    // directly.
    _viewType = static_cast<ViewType>(context.Choice(
        "viewType", {"Screen", "Hud", "Popup", "Notification", "Panel"}, static_cast<int>(_viewType)));
    _showOptions.blurOption = static_cast<BlurOption>(
        context.Choice("blurOption", {"None", "BlurOnly", "BlurWithDimmer", "DimmerOnly"},
                       static_cast<int>(_showOptions.blurOption)));
    _showOptions.hudIsOnTop = context.Bool("hudIsOnTop", _showOptions.hudIsOnTop);
    _showOptions.hideCurrentScreen = context.Bool("hideCurrentScreen", _showOptions.hideCurrentScreen);
    if (context.OptionalRef("animator") != nullptr) {
        _animatorGiven = true;
        context.Later([this](engine::ComponentBuildContext& later) {
            _animator = &later.RefComponent<BaseViewAnimator>("animator");
        });
    }
    ConfigureView(context);
}

void ViewComponent::OnCreated() {
    // The view's own node is searched only when the template names no animator and none is set.
    if (!_animatorGiven && _animator == nullptr) {
        _animator = GetNode().GetComponent<BaseViewAnimator>();
    }
    AddListeners();
}

void ViewComponent::OnDestroyed() {
    // Listeners are added in OnCreated, so a view destroyed before that has none to remove.
    if (IsCreated()) {
        RemoveListeners();
    }
}

void ViewComponent::Open(ViewCallback handler) {
    ++*_openings;
    GetNode().SetActive(true);
    if (_animator != nullptr) {
        _animator->Show(std::move(handler));
    } else {
        Invoke(handler);
    }
}

void ViewComponent::Close(ViewCallback handler) {
    std::weak_ptr<std::uint64_t> openings = _openings;
    ViewCallback combined = [this, openings, opened = *_openings, handler = std::move(handler)] {
        Invoke(handler);
        // The handler or a slow hide animation may outlast this closing. If the view closed at
        // count 3 and was reopened, the count is 4 and the node stays active; if the view was
        // destroyed, the lock fails and the node is not touched.
        if (auto count = openings.lock(); count && *count == opened) {
            GetNode().SetActive(false);
        }
    };
    if (_animator != nullptr) {
        _animator->Hide(std::move(combined));
    } else {
        combined();
    }
}

} // namespace cardroom::ui
