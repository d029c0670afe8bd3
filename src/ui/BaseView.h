#pragma once

#include <string>

#include "engine/templates/ComponentRegistry.h"
#include "ui/BaseViewAnimator.h"
#include "ui/Behaviour.h"
#include "ui/IView.h"

namespace cardroom::ui {

// The untyped part of every view: a passive display component on the view's root node. Its type, show
// options and animator are layout values of the template:
//   {"type": "LobbyScreen", "values": {"viewType": "Screen", "blurOption": "DimmerOnly", "hudIsOnTop": true},
//    "refs": {"animator": ""}}
// Without an "animator" reference the view takes the animator on its own node, if there is one. When the
// view is created it calls AddListeners, where a concrete view hooks its buttons and controls.
class ViewComponent : public Behaviour, public IView {
public:
    ViewType GetViewType() const override { return _viewType; }
    engine::Node& RootNode() const override { return GetNode(); }
    engine::RectTransform& Transform() const override { return *_transform; }
    const ViewShowOptions& ShowOptions() const override { return _showOptions; }

    // Activates the root node, then plays the show animation; without an animator the handler runs at once.
    void Open(ViewCallback handler) override;
    // Plays the hide animation, then runs the handler and deactivates the root node; without an animator both
    // happen at once.
    void Close(ViewCallback handler) override;

    // In-code set-up (templates set these through Configure).
    void SetViewType(ViewType type) { _viewType = type; }
    void SetShowOptions(const ViewShowOptions& options) { _showOptions = options; }
    void SetAnimator(BaseViewAnimator* animator) { _animator = animator; }
    BaseViewAnimator* UntypedAnimator() const { return _animator; }

    // Reads the view's own values, then ConfigureView's.
    void Configure(engine::ComponentBuildContext& context) final;

protected:
    void OnAttached() override;
    // Takes the animator, then calls AddListeners.
    void OnCreated() final;

    // A concrete view's layout values and references (resolve references to components in context.Later).
    virtual void ConfigureView(engine::ComponentBuildContext& context) { (void)context; }
    // Hook and unhook the view's controls. The controls a view hooks live on its own nodes and end with it,
    // so nothing calls RemoveListeners when the view is destroyed; it is there for a view that hooks
    // something outside its own nodes and must let go of it in its destructor.
    virtual void AddListeners() {}
    virtual void RemoveListeners() {}

    BaseViewAnimator* _animator = nullptr;
    ViewShowOptions _showOptions;
    ViewType _viewType = ViewType::Screen;

private:
    engine::RectTransform* _transform = nullptr;
    bool _animatorGiven = false;
};

// The base of all views, with the typed animator for the view's own code.
template <class TAnimator = BaseViewAnimator> class BaseView : public ViewComponent {
public:
    TAnimator* Animator() const { return dynamic_cast<TAnimator*>(_animator); }
};

// Registers a view class under its template type name.
template <class TView> void RegisterView(engine::ComponentRegistry& registry, std::string typeName) {
    RegisterBehaviour<TView>(registry, std::move(typeName));
}

} // namespace cardroom::ui
