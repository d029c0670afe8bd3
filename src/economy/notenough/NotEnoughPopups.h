#pragma once

#include <vector>

#include "engine/scenegraph/Event.h"
#include "ui/BaseView.h"
#include "ui/animation/BasePopupAnimator.h"

namespace cardroom::engine {
class Button;
class RectTransform;
} // namespace cardroom::engine

namespace cardroom::economy {

// The pop-ups that tell the player he lacks a currency. References "buyButton", "earnButton", "okButton"
// (those of its kind) and "mouseBounds" (the panel: a press outside it closes the gold and crystal pop-ups).
// The buttons are hooked when the listeners are added; they end with the view's nodes.
class NotEnoughCurrencyPopup : public ui::BaseView<ui::BasePopupAnimator> {
public:
    // The panel's rectangle; null when the template names none.
    engine::RectTransform* MouseBounds() const { return _mouseBounds; }

protected:
    void ConfigureView(engine::ComponentBuildContext& context) override;
    void AddListeners() override;

    // The template's buttons with the event each raises.
    virtual void HookButtons(engine::ComponentBuildContext& later) = 0;
    void Hook(engine::ComponentBuildContext& later, const char* key, engine::Event<>& event);

private:
    struct Hooked {
        engine::Button* button;
        engine::Event<>* event;
    };
    std::vector<Hooked> _buttons;
    engine::RectTransform* _mouseBounds = nullptr;
};

class NotEnoughGoldsPopup : public NotEnoughCurrencyPopup {
public:
    engine::Event<> OnBuyButtonClick;
    engine::Event<> OnEarnButtonClick;

protected:
    void HookButtons(engine::ComponentBuildContext& later) override {
        Hook(later, "buyButton", OnBuyButtonClick);
        Hook(later, "earnButton", OnEarnButtonClick);
    }
};

class NotEnoughSilversPopup : public NotEnoughCurrencyPopup {
public:
    engine::Event<> OnOkButtonClick;

protected:
    void HookButtons(engine::ComponentBuildContext& later) override { Hook(later, "okButton", OnOkButtonClick); }
};

class NotEnoughCrystalsPopup : public NotEnoughCurrencyPopup {
public:
    engine::Event<> OnBuyButtonClick;

protected:
    void HookButtons(engine::ComponentBuildContext& later) override { Hook(later, "buyButton", OnBuyButtonClick); }
};

} // namespace cardroom::economy
