/*
 * Shows the player's data and currency amounts on the HUD's widgets and passes button clicks on as
 * events. ConfigureView looks the widgets up by reference name, AddListeners ties the buttons to
 * the events, and the setters then write into whatever was found. The currency counters are
 * required, while a missing text, image or button turns its setter or click into nothing. No game
 * rule is decided here: the caller supplies the values and the interactable flags.
 */
#include "lobby/hud/HudView.h"

#include <stdexcept>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/scenegraph/Node.h"
#include "lobby/LocalizedText.h"
#include "ui/widgets/ProgressImage.h"

namespace cardroom::lobby {

namespace {
// The getters below return by reference, so the fallback for a missing text has to outlive the
// call; a local string would dangle.
const std::string kNoText;
}

void HudView::ConfigureView(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        _nameText = later.OptionalRefComponent<engine::Text>("nameText");
        _userIdText = later.OptionalRefComponent<LocalizedText>("userIdText");
        _levelText = later.OptionalRefComponent<engine::Text>("levelText");
        _avatar = later.OptionalRefComponent<engine::RawImage>("avatar");
        _xpBar = later.OptionalRefComponent<ui::ProgressImage>("xpBar");
        // Slots follow the HudCurrency values, because Counter uses the enum as the index: Gold 0,
        // Silver 1, Crystal 2.
        _counters[0] = &later.RefComponent<CurrencyCounter>("goldText");
        _counters[1] = &later.RefComponent<CurrencyCounter>("silverText");
        _counters[2] = &later.RefComponent<CurrencyCounter>("crystalText");
        _homeButton = later.OptionalRefComponent<engine::Button>("homeButton");
        _storeButton = later.OptionalRefComponent<engine::Button>("storeButton");
        _wheelButton = later.OptionalRefComponent<engine::Button>("wheelButton");
        _profileButton = later.OptionalRefComponent<engine::Button>("profileButton");
        _currenciesButton = later.OptionalRefComponent<engine::Button>("currenciesButton");
    });
}

// The listener keeps a reference to the event, not a copy, so the event must live as long as the
// button can be clicked. The events passed in are members of this view.
void HudView::Hook(engine::Button* button, engine::Event<>& event) {
    if (button != nullptr) {
        button->OnClick.AddListener([&event] { event.Invoke(); });
    }
}

void HudView::AddListeners() {
    Hook(_homeButton, OnHomeClick);
    Hook(_storeButton, OnStoreClick);
    Hook(_wheelButton, OnWheelClick);
    Hook(_profileButton, OnProfileClick);
    Hook(_currenciesButton, OnCurrenciesClick);
}

// Throws instead of returning null while the slot is unset, as it is until the Later step of
// ConfigureView has run. IconOf and SetCurrency go through here and throw in the same case.
CurrencyCounter& HudView::Counter(HudCurrency currency) const {
    CurrencyCounter* counter = _counters[static_cast<int>(currency)];
    if (counter == nullptr) {
        throw std::logic_error("The HUD has no counter for this currency.");
    }
    return *counter;
}

// Null means that the counter has no icon; a missing counter throws instead.
engine::RectTransform* HudView::IconOf(HudCurrency currency) const {
    engine::Node* icon = Counter(currency).Icon();
    return icon != nullptr ? &engine::RectTransform::Of(*icon) : nullptr;
}

engine::RectTransform* HudView::XpBar() const {
    return _xpBar != nullptr ? &engine::RectTransform::Of(_xpBar->GetNode()) : nullptr;
}

void HudView::SetProfileTexture(const std::shared_ptr<engine::Texture>& texture) {
    if (_avatar != nullptr) {
        // Without a picture the stand-in drawn behind the avatar shows.
        _avatar->SetTexture(texture);
        _avatar->SetEnabled(texture != nullptr);
    }
}

void HudView::SetUsername(const std::string& name) {
    if (_nameText != nullptr) {
        _nameText->SetText(name);
    }
}

void HudView::SetUserId(const std::string& userId) {
    if (_userIdText != nullptr) {
        _userIdText->SetText(userId);
    }
}

void HudView::SetLevel(int level) {
    if (_levelText != nullptr) {
        _levelText->SetText(std::to_string(level));
    }
}

// The value is passed on without clamping. NaN is the one value unequal to itself, which is what
// the comparison tests: 0/0 becomes 0, while 0.25 stays 0.25.
void HudView::SetXpProgress(float progress) {
    if (_xpBar != nullptr) {
        // Not a number (an edge of 0 with no experience) shows an empty bar.
        _xpBar->SetFillAmount(progress == progress ? progress : 0.0f);
    }
}

// Reads the bar itself, as no copy of the progress is kept; without a bar the answer is 0.
float HudView::XpProgress() const {
    return _xpBar != nullptr ? _xpBar->GetFillAmount() : 0.0f;
}

const std::string& HudView::LevelText() const {
    return _levelText != nullptr ? _levelText->GetText() : kNoText;
}

const std::string& HudView::UserIdText() const {
    return _userIdText != nullptr ? _userIdText->GetText() : kNoText;
}

void HudView::SetCurrency(HudCurrency currency, int value, bool count) {
    CurrencyCounter& counter = Counter(currency);
    if (count) {
        counter.CountTo(value);
    } else {
        counter.Show(value);
    }
}

void HudView::SetInteractable(engine::Button* button, bool interactable) {
    if (button != nullptr) {
        button->SetInteractable(interactable);
    }
}

void HudView::SetHomeButtonInteractable(bool interactable) {
    SetInteractable(_homeButton, interactable);
}

void HudView::SetStoreButtonInteractable(bool interactable) {
    SetInteractable(_storeButton, interactable);
}

void HudView::SetWheelButtonInteractable(bool interactable) {
    SetInteractable(_wheelButton, interactable);
}

void HudView::SetCurrenciesButtonInteractable(bool interactable) {
    SetInteractable(_currenciesButton, interactable);
}

} // namespace cardroom::lobby
