#pragma once

#include "engine/canvas/CanvasGroup.h"
#include "ui/Behaviour.h"
#include "ui/animation/ICanvasGroupContainer.h"

namespace cardroom::ui {

// Fades the CanvasGroup on its node: shown, the group takes input; hidden, it lets input pass. Each fade
// first kills the group's running tweens.
class CanvasGroupContainer : public Behaviour, public ICanvasGroupContainer {
public:
    void Show(float duration) override;
    void Hide(float duration) override;
    engine::Event<>& OnHidden() override { return _onHidden; }
    engine::Event<>& OnShown() override { return _onShown; }

protected:
    void OnCreated() override;

private:
    void Fade(float alpha, float duration, engine::Event<>& done);

    engine::CanvasGroup* _canvasGroup = nullptr;
    engine::Event<> _onShown;
    engine::Event<> _onHidden;
};

} // namespace cardroom::ui
