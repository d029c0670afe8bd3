#pragma once

#include "ui/ILayer.h"

namespace cardroom::ui {

class ILayerContainer {
public:
    virtual ~ILayerContainer() = default;
    // The one layer of the view type; none or several is a configuration error ("There is no Layer
    // configured for Popup").
    virtual ILayer& GetLayer(ViewType viewType) const = 0;
};

} // namespace cardroom::ui
