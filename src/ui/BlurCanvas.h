#pragma once

#include "engine/canvas/Canvas.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/Image.h"
#include "ui/Behaviour.h"
#include "ui/IBlurCanvas.h"

namespace cardroom::ui {

// The dimmer of a scene: a Canvas and a GraphicRaycaster on its node, a blur image and a dimming image
// (references "blur" and "dimmer"). The blur image is never shown: every non-empty option shows the dimmer.
class BlurCanvas : public Behaviour, public IBlurCanvas {
public:
    void ApplyOption(BlurOption option, int sortingOrder, bool blockSaycasts) override;

    BlurOption CurrentOption() const { return _currentOption; }

    void Configure(engine::ComponentBuildContext& context) override;
    void SetImages(engine::Image* blur, engine::Image* dimmer) {
        _blur = blur;
        _dimmer = dimmer;
    }

protected:
    void OnCreated() override;

private:
    engine::Image* _blur = nullptr;
    engine::Image* _dimmer = nullptr;
    engine::Canvas* _canvas = nullptr;
    engine::GraphicRaycaster* _raycaster = nullptr;
    BlurOption _currentOption = BlurOption::None;
};

} // namespace cardroom::ui
