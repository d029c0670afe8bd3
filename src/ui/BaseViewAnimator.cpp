#include "ui/BaseViewAnimator.h"

#include "engine/scenegraph/Node.h"

namespace cardroom::ui {

void BaseViewAnimator::OnCreated() {
    _view = GetNode().GetComponent<IView>();
}

} // namespace cardroom::ui
