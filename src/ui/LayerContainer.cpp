/*
 * Collects the layers below its node at creation and finds the one for a view type on request,
 * reading each layer's type at every lookup.
 */
#include "ui/LayerContainer.h"

#include <stdexcept>
#include <string>

#include "engine/scenegraph/Node.h"

namespace cardroom::ui {

void LayerContainer::OnCreated() {
    std::vector<Layer*> found;
    GetNode().GetComponentsInChildren(found, true);
    for (Layer* layer : found) {
        AddLayer(*layer);
    }
}

ILayer& LayerContainer::GetLayer(ViewType viewType) const {
    Layer* match = nullptr;
    int count = 0;
    for (Layer* layer : _layers) {
        if (layer->GetViewType() == viewType) {
            match = layer;
            ++count;
        }
    }
    // Two Popup layers give a count of 2 and throw just as 0 does.
    if (count != 1) {
        throw std::invalid_argument("There is no Layer configured for " +
                                    std::string(ViewTypeName(viewType)));
    }
    return *match;
}

} // namespace cardroom::ui
