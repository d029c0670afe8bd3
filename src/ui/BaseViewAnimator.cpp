#include "ui/BaseViewAnimator.h"

#include <utility>

#include "engine/scenegraph/Node.h"

namespace cardroom::ui {

BaseViewAnimator::~BaseViewAnimator() {
    _running.Kill();
}

void BaseViewAnimator::OnCreated() {
    _view = GetNode().GetComponent<IView>();
}

void BaseViewAnimator::PlayAnimation(engine::Tween animation, ViewCallback callback) {
    _running.Kill();
    ViewCallback interrupted = std::exchange(_pending, std::move(callback));
    _running = std::move(animation);
    // The tween is killed with the animator, so it never calls back into a destroyed one.
    _running.OnComplete([this] { Invoke(std::exchange(_pending, {})); });
    Invoke(interrupted);
}

} // namespace cardroom::ui
