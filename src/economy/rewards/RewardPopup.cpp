/*
 * Connects the pop-up's nodes to its prize holders and its claim event. The references are
 * resolved in a deferred callback, so until that has run the holders are empty and the button is
 * null; listeners have to be added after it, or no click is relayed.
 */
#include "economy/rewards/RewardPopup.h"

#include "economy/rewards/RewardType.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"

namespace cardroom::economy {

namespace {

RewardItemView ItemOf(engine::ComponentBuildContext& later, const char* key) {
    engine::Node* root = later.OptionalRef(key);
    // An absent prize object yields an empty holder, whose setters do nothing, so a template may
    // leave out a currency.
    if (root == nullptr) {
        return {};
    }
    engine::Node* value = root->Find("Value");
    engine::Node* icon = root->Find("Icon");
    return {root, value != nullptr ? value->GetComponent<engine::Text>() : nullptr,
            icon != nullptr ? &engine::RectTransform::Of(*icon) : nullptr};
}

} // namespace

void RewardPopup::ConfigureView(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        _golds = ItemOf(later, "goldReward");
        _silvers = ItemOf(later, "silverReward");
        _crystals = ItemOf(later, "crystalReward");
        _xps = ItemOf(later, "xpReward");
        _claimButton = later.OptionalRefComponent<engine::Button>("claimButton");
    });
}

void RewardPopup::AddListeners() {
    if (_claimButton != nullptr) {
        // Relays the click, so that subscribers depend on the view's event and not on the button.
        _claimButton->OnClick.AddListener([this] { OnClaimButtonClick.Invoke(); });
    }
}

void RewardPopup::SetClaimButtonInteractable(bool isInteractable) {
    if (_claimButton != nullptr) {
        _claimButton->SetInteractable(isInteractable);
    }
}

const RewardItemView& RewardPopup::Reward(const std::string& type) const {
    // Shared by all calls, since the method returns a reference.
    static const RewardItemView none;
    if (type == RewardType::Gold) {
        return _golds;
    }
    if (type == RewardType::Silver) {
        return _silvers;
    }
    if (type == RewardType::Crystal) {
        return _crystals;
    }
    if (type == RewardType::Xp) {
        return _xps;
    }
    return none;
}

} // namespace cardroom::economy
