#pragma once

#include "ui/Behaviour.h"
#include "ui/IView.h"

namespace cardroom::ui {

// The base of view animators: plays a view's show and hide animations. It finds the view on its own node
// when it is created. Show and Hide must call their callback (which may be empty) once the animation has
// ended. A Show or Hide that starts while the other animation still runs kills it where it stands; the killed
// animation's callback still runs, once, right after the new animation has started, so that whatever was
// chained on it (an open callback, a close chain) goes on.
class BaseViewAnimator : public Behaviour {
public:
    virtual void Show(ViewCallback callback) = 0;
    virtual void Hide(ViewCallback callback) = 0;

    IView* View() const { return _view; }

protected:
    void OnCreated() override;

private:
    IView* _view = nullptr;
};

} // namespace cardroom::ui
