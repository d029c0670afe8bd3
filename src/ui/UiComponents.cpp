/*
 * Ties template type names to the component classes built for them, so it must run before a
 * template using these names is instantiated.
 */
#include "ui/UiComponents.h"

#include "ui/BaseView.h"
#include "ui/BlurCanvas.h"
#include "ui/FrameLoopBehaviour.h"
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

void RegisterUiComponents(engine::ComponentRegistry& registry, engine::FrameLoop& frameLoop) {
    // RegisterView rather than RegisterBehaviour, so that the view's destructor runs the destroyed
    // hook.
    RegisterView<BaseView<>>(registry, "View");
    RegisterBehaviour<Layer>(registry, "Layer");
    RegisterBehaviour<LayerContainer>(registry, "LayerContainer");
    RegisterBehaviour<BlurCanvas>(registry, "BlurCanvas");
    RegisterBehaviour<UiCamera>(registry, "UiCamera");
    RegisterBehaviour<BasePopupAnimator>(registry, "BasePopupAnimator");
    RegisterBehaviour<CanvasGroupContainer>(registry, "CanvasGroupContainer");
    RegisterBehaviour<BaseTab>(registry, "Tab");
    RegisterBehaviour<ProgressImage>(registry, "ProgressImage");
    // These two receive the frame loop before Configure. The registered builders hold it by
    // reference, so it must still exist whenever a template creates one of them.
    RegisterBehaviourWithFrameLoop<FullScreenSprite>(registry, "FullScreenSprite", frameLoop);
    RegisterBehaviourWithFrameLoop<FullScreenTexture>(registry, "FullScreenTexture", frameLoop);
}

} // namespace cardroom::ui
