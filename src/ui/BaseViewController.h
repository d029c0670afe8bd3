#pragma once

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "ui/IViewController.h"

namespace cardroom::ui {

// The base of all controllers; TView is the concrete view class. A controller is made once per scene and
// reused: Initialize binds the view and calls OnInitialize at every opening (subscribe to the view and the
// models there), Release calls OnRelease at every closing (drop those subscriptions), and Dispose, when the
// scene ends, calls OnDispose and then releases a controller that is still bound.
template <class TView> class BaseViewController : public IViewController, public engine::IDisposable {
public:
    using ViewClass = TView;

    void Dispose() override {
        if (_isDisposed) {
            return;
        }
        OnDispose();
        if (!_isReleased) {
            Release();
        }
        _isDisposed = true;
    }

    bool IsViewVisible() const override { return _isViewVisible; }

    // A view of another class than TView is a contract violation.
    void Initialize(IView& view) override {
        auto* typed = dynamic_cast<TView*>(&view);
        if (typed == nullptr) {
            throw std::invalid_argument("The view \"" + view.RootNode().Name() + "\" is not a " +
                                        engine::TypeName(typeid(TView)) + ".");
        }
        _view = typed;
        // Bound again: the next Dispose must release what this opening subscribes.
        _isReleased = false;
        OnInitialize();
    }

    void Release() override {
        OnRelease();
        _isReleased = true;
    }

    void ShowView(ViewCallback callback) override {
        _isViewVisible = true;
        _view->Open(std::move(callback));
    }

    void HideView(ViewCallback callback) override {
        _isViewVisible = false;
        _view->Close(std::move(callback));
    }

protected:
    virtual void OnInitialize() = 0;
    virtual void OnRelease() = 0;
    virtual void OnDispose() = 0;

    TView* _view = nullptr;
    bool _isReleased = false;
    bool _isDisposed = false;

private:
    bool _isViewVisible = false;
};

} // namespace cardroom::ui
