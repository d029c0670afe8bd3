#pragma once

#include "engine/tween/Tween.h"
#include "ui/Behaviour.h"
#include "ui/IView.h"

namespace cardroom::ui {

// The base of view animators: plays a view's show and hide animations. It finds the view on its own node
// when it is created. Show and Hide must call their callback (which may be empty) once the animation has
// ended. A Show or Hide that starts while the other animation still runs kills it where it stands; the killed
// animation's callback still runs, once, right after the new animation has started, so that whatever was
// chained on it (an open callback, a close chain) goes on.
//
// PlayAnimation keeps that rule for an animator whose show and hide are each one tween or sequence:
//   void Show(ViewCallback callback) override { PlayAnimation(_showEntry.GetSequence(), std::move(callback)); }
class BaseViewAnimator : public Behaviour {
public:
    // Kills the running animation; its callback does not run (the view ends with the animator).
    ~BaseViewAnimator() override;

    virtual void Show(ViewCallback callback) = 0;
    virtual void Hide(ViewCallback callback) = 0;

    IView* View() const { return _view; }

protected:
    void OnCreated() override;

    // Makes `animation` the running one: kills the one running, starts this one, then runs the killed one's
    // callback; `callback` runs when this one ends.
    void PlayAnimation(engine::Tween animation, ViewCallback callback);

private:
    IView* _view = nullptr;
    engine::Tween _running;
    // The callback of the running animation, until it has run.
    ViewCallback _pending;
};

} // namespace cardroom::ui
