#include "ui/BaseViewAnimator.h"

#include "engine/scene/Node.h"

namespace cardroom::ui {

void BaseViewAnimator::OnCreated() {
    _view = GetNode().GetComponent<IView>();
}

} // namespace cardroom::ui
