#pragma once

#include <string>

#include "engine/reactive/Subscription.h"
#include "engine/scenegraph/Event.h"
#include "ui/BaseView.h"
#include "ui/IWindowManager.h"
#include "ui/animation/BasePopupAnimator.h"

namespace cardroom::engine {
class Button;
}

namespace cardroom::lobby {

class LocalizedText;

// A plain pop-up with a title, a text and an OK button. References "title", "text" (localized texts) and
// "okButton".
class MessagePopup : public ui::BaseView<ui::BasePopupAnimator> {
public:
    engine::Event<> OnOkClick;

    // Localization keys of the title and the text.
    void SetMessage(const std::string& titleKey, const std::string& textKey);

protected:
    void ConfigureView(engine::ComponentBuildContext& context) override;
    void AddListeners() override;

private:
    LocalizedText* _title = nullptr;
    LocalizedText* _text = nullptr;
    engine::Button* _okButton = nullptr;
};

// The stand-in for the economy's not-enough pop-ups: the same message pop-up with the gold or the silver
// text; OK closes it.
class NotEnoughMessageController : public ui::BaseViewController<MessagePopup> {
public:
    CARDROOM_INJECT(ui::IWindowManager&);
    explicit NotEnoughMessageController(ui::IWindowManager& windowManager) : _windowManager(windowManager) {}

protected:
    virtual const char* Currency() const = 0;
    void OnInitialize() override;
    void OnRelease() override { _viewSubscriptions.Dispose(); }
    void OnDispose() override {}

private:
    ui::IWindowManager& _windowManager;
    engine::DisposableGroup _viewSubscriptions;
};

class NotEnoughGoldMessageController final : public NotEnoughMessageController {
public:
    using NotEnoughMessageController::NotEnoughMessageController;
    CARDROOM_INJECT(ui::IWindowManager&);

protected:
    const char* Currency() const override { return "gold"; }
};

class NotEnoughSilverMessageController final : public NotEnoughMessageController {
public:
    using NotEnoughMessageController::NotEnoughMessageController;
    CARDROOM_INJECT(ui::IWindowManager&);

protected:
    const char* Currency() const override { return "silver"; }
};

} // namespace cardroom::lobby
