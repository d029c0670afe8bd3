/*
 * Holds what store items share: it turns a press on an optional button into an event and mirrors a
 * record into optional widgets. Configure schedules the widget lookups, OnCreated then hooks the
 * button, and InitializeBase stores the type and id that ClickRecord reads on a press. Subclasses
 * supply Initialize and may override ClickRecord. A template may omit a widget, so each pointer is
 * tested before use.
 */
#include "economy/store/BaseStoreItemComponent.h"

#include <stdexcept>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/scenegraph/Node.h"

namespace cardroom::economy {

engine::RectTransform& BaseStoreItemComponent::Transform() const {
    return engine::RectTransform::Of(GetNode());
}

void BaseStoreItemComponent::Configure(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        _button = later.OptionalRefComponent<engine::Button>("button");
        _valueText = later.OptionalRefComponent<engine::Text>("value");
    });
}

void BaseStoreItemComponent::OnCreated() {
    if (_button != nullptr) {
        _button->OnClick.AddListener([this] { OnBuyButtonClick(); });
    }
}

void BaseStoreItemComponent::OnBuyButtonClick() {
    _onClick.Invoke(ClickRecord());
}

BuyProductEventArgs BaseStoreItemComponent::ClickRecord() const {
    return {_productType, "", _productId};
}

void BaseStoreItemComponent::InitializeBase(const net::BaseStoreItem& item) {
    _productType = item.type;
    _productId = item.productId;
    if (_valueText != nullptr) {
        _valueText->SetText(std::to_string(item.value));
    }
}

// A subclass that shows availability must call this besides Configure; otherwise the icon pointer
// stays null and ShowAvailability changes just the button.
void BaseStoreItemComponent::ConfigureAvailabilityIcon(engine::ComponentBuildContext& context) {
    if (context.Has("availableIconSprite")) {
        _availableIconSprite = context.SpriteValue("availableIconSprite");
    }
    if (context.Has("notAvailableIconSprite")) {
        _notAvailableIconSprite = context.SpriteValue("notAvailableIconSprite");
    }
    context.Later([this](engine::ComponentBuildContext& later) {
        _icon = later.OptionalRefComponent<engine::Image>("icon");
    });
}

void BaseStoreItemComponent::ShowAvailability(bool available) {
    const auto& sprite = available ? _availableIconSprite : _notAvailableIconSprite;
    // With no sprite for the requested state the icon keeps its present picture, while the button
    // still follows the state.
    if (_icon != nullptr && sprite) {
        _icon->SetSprite(*sprite);
    }
    SetInteractable(available);
}

void BaseStoreItemComponent::SetInteractable(bool interactable) {
    if (_button != nullptr) {
        _button->SetInteractable(interactable);
    }
}

bool BaseStoreItemComponent::IsInteractable() const {
    // Without a button this is false even after SetInteractable(true).
    return _button != nullptr && _button->Interactable();
}

void BaseStoreItemComponent::ThrowWrongKind(const char* kind) const {
    throw std::invalid_argument("The store item \"" + GetNode().Name() + "\" takes a " + kind + ".");
}

} // namespace cardroom::economy
