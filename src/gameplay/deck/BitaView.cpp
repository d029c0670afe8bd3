/*
 * Resolves the pile's two nodes at build time; Configure must come before the other methods, which
 * dereference the pointers without a check.
 */
#include "gameplay/deck/BitaView.h"

#include "engine/scenegraph/Node.h"
#include "engine/templates/ComponentRegistry.h"

namespace cardroom::gameplay {

void BitaView::Configure(engine::ComponentBuildContext& context) {
    _position = &context.Ref("position");
    _container = &context.Ref("container");
}

void BitaView::SetEnabled(bool isEnabled) {
    _container->SetActive(isEnabled);
}

bool BitaView::IsEnabled() const {
    return _container->ActiveSelf();
}

} // namespace cardroom::gameplay
