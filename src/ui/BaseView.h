#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/scenegraph/Node.h"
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
// view is created it calls AddListeners, where a concrete view hooks its buttons and controls; when it is
// destroyed it calls RemoveListeners (for views registered with RegisterView or made with AddView).
class ViewComponent : public Behaviour, public IView {
public:
    ViewType GetViewType() const override { return _viewType; }
    engine::Node& RootNode() const override { return GetNode(); }
    engine::RectTransform& Transform() const override { return *_transform; }
    const ViewShowOptions& ShowOptions() const override { return _showOptions; }

    // Activates the root node, then plays the show animation; without an animator the handler runs at once.
    void Open(ViewCallback handler) override;
    // Plays the hide animation, then runs the handler and deactivates the root node; without an animator both
    // happen at once. A view opened again before its hide has ended (by the handler itself, or by an Open that
    // cut the hide short) stays active.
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
    // Hook and unhook what the view listens to: AddListeners when the view is created, RemoveListeners when it
    // is destroyed (while the concrete view still exists, but after its child nodes: controls on the view's
    // own nodes end with them, so RemoveListeners lets go only of what lives outside the view).
    virtual void AddListeners() {}
    virtual void RemoveListeners() {}
    // The destroyed hook: RemoveListeners, if the view was created. Called by the destructor of the class
    // that RegisterView and AddView make; a concrete view never calls it.
    void OnDestroyed();

    BaseViewAnimator* _animator = nullptr;
    ViewShowOptions _showOptions;
    ViewType _viewType = ViewType::Screen;

private:
    engine::RectTransform* _transform = nullptr;
    bool _animatorGiven = false;
    // Counts the openings; a close that ends checks it (and that the view still exists) before hiding.
    std::shared_ptr<std::uint64_t> _openings = std::make_shared<std::uint64_t>(0);
};

// The base of all views, with the typed animator for the view's own code.
template <class TAnimator = BaseViewAnimator> class BaseView : public ViewComponent {
public:
    TAnimator* Animator() const { return dynamic_cast<TAnimator*>(_animator); }
};

namespace detail {
// What is put on the node for a view class: the class itself, with the destroyed hook run while it still
// exists.
template <class TView> class ViewInstance final : public TView {
public:
    ~ViewInstance() override { this->OnDestroyed(); }
};
} // namespace detail

// Registers a view class under its template type name.
template <class TView> void RegisterView(engine::ComponentRegistry& registry, std::string typeName) {
    static_assert(std::is_base_of_v<ViewComponent, TView> && !std::is_final_v<TView>,
                  "a view class derives from BaseView and is not final");
    RegisterBehaviour<detail::ViewInstance<TView>>(registry, std::move(typeName));
}

// Adds a view made in code to a node (set it up, then call Create()).
template <class TView> TView& AddView(engine::Node& node) {
    static_assert(std::is_base_of_v<ViewComponent, TView> && !std::is_final_v<TView>,
                  "a view class derives from BaseView and is not final");
    return node.AddComponent<detail::ViewInstance<TView>>();
}

} // namespace cardroom::ui
