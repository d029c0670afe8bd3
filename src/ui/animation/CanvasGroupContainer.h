#pragma once

#include "engine/canvas/CanvasGroup.h"
#include "engine/tween/TweenManager.h"
#include "ui/Behaviour.h"
#include "ui/animation/ICanvasGroupContainer.h"

namespace cardroom::ui {

// Fades the CanvasGroup on its node: shown, the group takes input; hidden, it lets input pass. Each fade
// first kills the group's running tweens. The fades run in the tweens given to Construct (the scene's frame
// loop's); a fade before Construct throws std::logic_error.
class CanvasGroupContainer : public Behaviour, public ICanvasGroupContainer {
public:
    void Construct(engine::TweenManager& tweens) { _tweens = &tweens; }

    void Show(float duration) override;
    void Hide(float duration) override;
    engine::Event<>& OnHidden() override { return _onHidden; }
    engine::Event<>& OnShown() override { return _onShown; }

protected:
    void OnCreated() override;

private:
    void Fade(float alpha, float duration, engine::Event<>& done);

    engine::TweenManager* _tweens = nullptr;
    engine::CanvasGroup* _canvasGroup = nullptr;
    engine::Event<> _onShown;
    engine::Event<> _onHidden;
};

} // namespace cardroom::ui
