#pragma once

#include "engine/canvas/Canvas.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "ui/Behaviour.h"
#include "ui/ILayer.h"

namespace cardroom::ui {

// A layer of the layer container: a Canvas (and usually a GraphicRaycaster) on the same node, the view type
// as a layout value: {"type": "Layer", "values": {"viewType": "Popup"}}. The canvas's sorting order at
// creation is the layer's default.
class Layer : public Behaviour, public ILayer {
public:
    engine::Node& Transform() const override { return GetNode(); }
    ViewType GetViewType() const override { return _viewType; }
    int SortingOrder() const override;
    void SetView(IView& view) override;
    void SetSortingOrder(int order) override;
    void ResetSortingOrder() override;
    void SetCanvasEnabled(bool isEnabled) override;

    void SetViewType(ViewType type) { _viewType = type; }
    int DefaultSortingOrder() const { return _defaultSortingOrder; }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    engine::Canvas& RequireCanvas() const;

    ViewType _viewType = ViewType::Screen;
    engine::Canvas* _canvas = nullptr;
    engine::GraphicRaycaster* _raycaster = nullptr;
    int _defaultSortingOrder = 0;
};

} // namespace cardroom::ui
