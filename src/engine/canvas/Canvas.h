#pragma once

#include <glm/vec2.hpp>

#include "engine/scenegraph/Component.h"

namespace cardroom::engine {

enum class CanvasRenderMode {
    // Drawn over the world, in sorting order among the overlay canvases.
    ScreenSpaceOverlay,
    // Drawn among the world's sprites by sorting order (at equal orders, before the sprites): a screen
    // background behind the cards. For taps it is still a canvas, tried before the world: give its
    // backgrounds no raycast target if the cards in front must be tappable.
    ScreenSpaceCamera,
};

// A layer of UI: its node is placed over the whole screen and scaled so that the reference height (1080)
// fills the screen height; its width follows the screen's aspect. Disabling the component hides the layer and
// stops its input. Receives taps only with an enabled GraphicRaycaster on the same node.
class Canvas : public Component {
public:
    static constexpr glm::vec2 kReferenceResolution{1920.0f, 1080.0f};

    Canvas() = default;
    ~Canvas() override;

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode) { _renderMode = mode; }

    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 resolution) { _referenceResolution = resolution; }

    // Screen pixels per canvas unit, and the canvas's size in canvas units, for the current screen.
    float ScaleFactor() const;
    glm::vec2 Size() const;

    // Places the canvas on the screen and lays out its subtree: fitters and layout groups from the leaves up,
    // then every rectangle from the root down.
    void UpdateLayout();

protected:
    void OnAttached() override;

private:
    int _sortingOrder = 0;
    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    glm::vec2 _referenceResolution = kReferenceResolution;
};

} // namespace cardroom::engine
