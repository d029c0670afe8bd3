/*
 * Shows a message whose title and text are picked by localization keys, and closes it on OK. The
 * controller builds both keys from the word its subclass supplies, and a click travels from the
 * button through the view's event to the window manager.
 */
#include "lobby/screen/MessagePopup.h"

#include "engine/canvas/Button.h"
#include "lobby/LocalizedText.h"
#include "ui/Listen.h"

namespace cardroom::lobby {

void MessagePopup::ConfigureView(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        _title = later.OptionalRefComponent<LocalizedText>("title");
        _text = later.OptionalRefComponent<LocalizedText>("text");
        _okButton = later.OptionalRefComponent<engine::Button>("okButton");
    });
}

void MessagePopup::AddListeners() {
    if (_okButton != nullptr) {
        _okButton->OnClick.AddListener([this] { OnOkClick.Invoke(); });
    }
}

void MessagePopup::SetMessage(const std::string& titleKey, const std::string& textKey) {
    if (_title != nullptr) {
        _title->SetLocalizationKey(titleKey);
    }
    if (_text != nullptr) {
        _text->SetLocalizationKey(textKey);
    }
}

void NotEnoughMessageController::OnInitialize() {
    // "gold" gives "not_enough.gold.title" and "not_enough.gold.text", so a new currency needs
    // both keys. The std::string copy is what lets the literals below be joined with +.
    const std::string currency = Currency();
    _view->SetMessage("not_enough." + currency + ".title", "not_enough." + currency + ".text");
    _viewSubscriptions += ui::Listen(_view->OnOkClick, [this] { _windowManager.Close(ui::ViewType::Popup); });
}

} // namespace cardroom::lobby
