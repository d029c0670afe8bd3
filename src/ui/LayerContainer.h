#pragma once

#include <vector>

#include "ui/Behaviour.h"
#include "ui/ILayerContainer.h"
#include "ui/Layer.h"

namespace cardroom::ui {

// The root of a scene's layers (the resource "LayerContainer"): every Layer below its node, inactive ones
// included, in the template's order.
class LayerContainer : public Behaviour, public ILayerContainer {
public:
    static constexpr const char* RESOURCE_PATH = "LayerContainer";

    ILayer& GetLayer(ViewType viewType) const override;

    void AddLayer(Layer& layer) { _layers.push_back(&layer); }
    const std::vector<Layer*>& Layers() const { return _layers; }

protected:
    void OnCreated() override;

private:
    std::vector<Layer*> _layers;
};

} // namespace cardroom::ui
