/*
 * Passes calls on to one prize's nodes and tolerates missing ones: setters then do nothing, and
 * getters report inactive or an empty text.
 */
#include "economy/rewards/RewardItemView.h"

#include "engine/canvas/Text.h"
#include "engine/scenegraph/Node.h"

namespace cardroom::economy {

void RewardItemView::SetActive(bool isActive) const {
    if (_root != nullptr) {
        _root->SetActive(isActive);
    }
}

void RewardItemView::SetRewardValue(const std::string& value) const {
    if (_valueText != nullptr) {
        _valueText->SetText(value);
    }
}

bool RewardItemView::IsActive() const {
    return _root != nullptr && _root->ActiveSelf();
}

const std::string& RewardItemView::RewardValue() const {
    // Static, because the returned reference must outlive the call.
    static const std::string none;
    return _valueText != nullptr ? _valueText->GetText() : none;
}

} // namespace cardroom::economy
