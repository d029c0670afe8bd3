/*
 * Gives the login and language screens their behaviour and registers them, together with the retry
 * panel, as template components. A button reads its values in Configure, hooks the Button on its
 * node in OnCreated, and turns a press into its own OnClick carrying a sign-in type or a language.
 * Each screen gathers its buttons in AddListeners. Subscriptions and ButtonOf lookups work on that
 * gathered list, so AddListeners has to come first.
 */
#include "log/Lumbermill.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/templates/ComponentRegistry.h"
#include "session/ui/LanguageSelectionScreen.h"
#include "session/ui/LoginScreen.h"
#include "session/ui/SessionComponents.h"
#include "session/ui/SignInRetryPanel.h"
#include "ui/Listen.h"

#include <memory>

namespace cardroom::session {

namespace {

// The handles of one handler on a family of buttons, ended together.
template <class TButton, class TArg>
engine::Subscription ListenToAll(const std::vector<TButton*>& buttons, std::function<void(TArg)> handler) {
    // The group is shared with the returned subscription, so ending that one ends the listener on
    // each button. Only buttons in the list at the time of the call get the handler.
    auto group = std::make_shared<engine::DisposableGroup>();
    for (TButton* button : buttons) {
        *group += ui::Listen(button->OnClick, handler);
    }
    return engine::Subscription([group] { group->Dispose(); });
}

SignInType ParseSignInType(const engine::ComponentBuildContext& context) {
    // The choice is cast straight to the enum, so the order of these names must follow the order
    // of the enumerators.
    return static_cast<SignInType>(
        context.Choice("signInType", {"Editor", "Facebook", "Apple", "Google"}, 0));
}

} // namespace

void SignInButton::Configure(engine::ComponentBuildContext& context) {
    _signInType = ParseSignInType(context);
    _developmentOnly = context.Bool("developmentOnly", false);
}

void SignInButton::OnCreated() {
    _button = GetNode().GetComponent<engine::Button>();
    if (_button != nullptr) {
        _button->OnClick.AddListener([this] { OnClick.Invoke(_signInType); });
    }
}

void LoginScreen::AddListeners() {
    std::vector<SignInButton*> buttons;
    GetNode().GetComponentsInChildren(buttons, true);
    // Development-only buttons follow whether logging is enabled. Hidden ones stay out of
    // _signInButtons, so click handlers are not attached to them and ButtonOf does not find them.
    const bool isDevelopment = log::Lumbermill::Enabled();
    for (SignInButton* button : buttons) {
        const bool shown = isDevelopment || !button->IsDevelopmentOnly();
        button->GetNode().SetActive(shown);
        if (shown) {
            _signInButtons.push_back(button);
        }
    }
}

engine::Subscription LoginScreen::OnSignInButtonClicked(std::function<void(SignInType)> handler) {
    return ListenToAll(_signInButtons, std::move(handler));
}

SignInButton* LoginScreen::ButtonOf(SignInType type) const {
    // If two buttons share a type, the first one in the list wins.
    for (SignInButton* button : _signInButtons) {
        if (button->GetSignInType() == type) {
            return button;
        }
    }
    return nullptr;
}

void LanguageSelectionButton::Configure(engine::ComponentBuildContext& context) {
    _language =
        static_cast<session::LocalizationLanguage>(context.Choice("language", {"English", "Russian"}, 0));
    _selectedTextColor = context.ColorValue("selectedTextColor", engine::Color::Black());
    _selectedColor = context.ColorValue("selectedColor", engine::Color::White());
    // Without this value the field stays empty, and OnPressed changes the image's colour instead
    // of its picture.
    if (context.Has("selectedSprite")) {
        _selectedSprite = context.SpriteValue("selectedSprite");
    }
    _text = context.OptionalRefComponent<engine::Text>("text");
    _image = context.OptionalRefComponent<engine::Image>("image");
}

void LanguageSelectionButton::OnCreated() {
    _button = GetNode().GetComponent<engine::Button>();
    // An image referenced by the template wins; the node's own Image is the fallback. This relies
    // on Configure having run before.
    if (_image == nullptr) {
        _image = GetNode().GetComponent<engine::Image>();
    }
    if (_button != nullptr) {
        _button->OnClick.AddListener([this] { OnPressed(); });
    }
}

void LanguageSelectionButton::OnPressed() {
    // The selected look is applied before OnClick is raised, so handlers already find the button
    // changed.
    _isSelected = true;
    if (_text != nullptr) {
        _text->SetColor(_selectedTextColor);
    }
    if (_image != nullptr) {
        // A configured sprite takes precedence, and _selectedColor is then not applied.
        if (_selectedSprite) {
            _image->SetSprite(*_selectedSprite);
        } else {
            _image->SetColor(_selectedColor);
        }
    }
    OnClick.Invoke(_language);
}

void LanguageSelectionScreen::AddListeners() {
    GetNode().GetComponentsInChildren(_languageButtons, true);
}

engine::Subscription
LanguageSelectionScreen::OnLanguageSelected(std::function<void(session::LocalizationLanguage)> handler) {
    return ListenToAll(_languageButtons, std::move(handler));
}

LanguageSelectionButton* LanguageSelectionScreen::ButtonOf(session::LocalizationLanguage language) const {
    for (LanguageSelectionButton* button : _languageButtons) {
        if (button->Language() == language) {
            return button;
        }
    }
    return nullptr;
}

// The strings are the type names that templates use. SignInCoordinator looks for a
// SignInRetryPanel component on the node it instantiates, so that entry must be registered before
// a failed sign-in is shown.
void RegisterSessionComponents(engine::ComponentRegistry& registry) {
    ui::RegisterBehaviour<SignInButton>(registry, "SignInButton");
    ui::RegisterView<LoginScreen>(registry, "LoginScreen");
    ui::RegisterBehaviour<LanguageSelectionButton>(registry, "LanguageSelectionButton");
    ui::RegisterView<LanguageSelectionScreen>(registry, "LanguageSelectionScreen");
    ui::RegisterBehaviour<SignInRetryPanel>(registry, "SignInRetryPanel");
}

} // namespace cardroom::session
