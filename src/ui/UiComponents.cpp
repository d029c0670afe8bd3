#include "ui/UiComponents.h"

#include "ui/BaseView.h"
#include "ui/BlurCanvas.h"
#include "ui/Layer.h"
#include "ui/LayerContainer.h"
#include "ui/UiCamera.h"
#include "ui/animation/BasePopupAnimator.h"
#include "ui/animation/CanvasGroupContainer.h"
#include "ui/widgets/BaseTab.h"
#include "ui/widgets/FullScreenSprite.h"
#include "ui/widgets/FullScreenTexture.h"
#include "ui/widgets/ProgressImage.h"

namespace cardroom::ui {

void RegisterUiComponents(engine::ComponentRegistry& registry) {
    RegisterView<BaseView<>>(registry, "View");
    RegisterBehaviour<Layer>(registry, "Layer");
    RegisterBehaviour<LayerContainer>(registry, "LayerContainer");
    RegisterBehaviour<BlurCanvas>(registry, "BlurCanvas");
    RegisterBehaviour<UiCamera>(registry, "UiCamera");
    RegisterBehaviour<BasePopupAnimator>(registry, "BasePopupAnimator");
    RegisterBehaviour<CanvasGroupContainer>(registry, "CanvasGroupContainer");
    RegisterBehaviour<BaseTab>(registry, "Tab");
    RegisterBehaviour<ProgressImage>(registry, "ProgressImage");
    RegisterBehaviour<FullScreenSprite>(registry, "FullScreenSprite");
    RegisterBehaviour<FullScreenTexture>(registry, "FullScreenTexture");
}

} // namespace cardroom::ui
