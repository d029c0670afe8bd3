/*
 * Shows and hides one tab of the store and its row of items. The toggle drives it: switching it on
 * or off calls Show or Hide, which set the title and leave the movement of the items to the
 * animator on the same node. The layout methods and ResetItems prepare the row beforehand, by
 * lining the items up and putting them at the hidden height.
 */
#include "economy/store/StoreTab.h"

#include "economy/store/BaseStoreItemComponent.h"
#include "economy/store/StoreTabAnimator.h"
#include "engine/canvas/ContentSizeFitter.h"
#include "engine/canvas/HorizontalLayoutGroup.h"
#include "engine/scenegraph/Node.h"

namespace cardroom::economy {

void StoreTab::Configure(engine::ComponentBuildContext& context) {
    ui::BaseTab::Configure(context);
    // The names stand in the order of StoreTabType, because the index of the chosen one is cast to
    // it: "Crystal" gives 1.
    _tabType = static_cast<StoreTabType>(context.Choice("tabType", {"Gold", "Crystal", "Free"}, 0));
    context.Later([this](engine::ComponentBuildContext& later) { _title = later.OptionalRef("title"); });
}

void StoreTab::OnCreated() {
    ui::BaseTab::OnCreated();
    // Null when the node has no animator: Show and Hide then call back without any movement, and
    // ResetItems does nothing.
    _animator = GetNode().GetComponent<StoreTabAnimator>();
}

void StoreTab::SetLayoutGroupsActive(bool active) {
    if (_container == nullptr) {
        return;
    }
    if (auto* group = _container->GetComponent<engine::HorizontalLayoutGroup>()) {
        group->SetEnabled(active);
    }
    if (auto* fitter = _container->GetComponent<engine::ContentSizeFitter>()) {
        fitter->SetEnabled(active);
    }
}

void StoreTab::LayOutItems() {
    if (_container == nullptr) {
        return;
    }
    auto* group = _container->GetComponent<engine::HorizontalLayoutGroup>();
    auto* fitter = _container->GetComponent<engine::ContentSizeFitter>();
    // Fitted first, so that the row is arranged in a container that already has its new size.
    // Disabled components are skipped, so after SetLayoutGroupsActive(false) this changes nothing.
    if (fitter != nullptr && fitter->Enabled()) {
        fitter->Fit();
    }
    if (group != nullptr && group->Enabled()) {
        group->ArrangeChildren();
    }
}

void StoreTab::ResetItems() {
    if (_animator != nullptr) {
        _animator->ResetItemPositions(Items());
    }
}

IStoreItemComponent* StoreTab::ComponentAt(std::size_t index) const {
    engine::RectTransform* item = nullptr;
    if (!TryGetItem(index, item)) {
        return nullptr;
    }
    return item->GetNode().GetComponent<BaseStoreItemComponent>();
}

void StoreTab::Show(ui::ViewCallback callback) {
    if (_title != nullptr) {
        _title->SetActive(true);
    }
    SetContainerActive(true);
    if (_animator != nullptr) {
        _animator->ShowItems(Items(), std::move(callback));
    } else {
        ui::Invoke(callback);
    }
    // Does not wait for the animation: a watch item can have its countdown running before it is in
    // place.
    for (std::size_t i = 0; i < ItemsCount(); ++i) {
        if (IStoreItemComponent* component = ComponentAt(i)) {
            component->OnShown();
        }
    }
}

void StoreTab::Hide(ui::ViewCallback callback) {
    if (_title != nullptr) {
        _title->SetActive(false);
    }
    // The container is not switched off here; the animator deactivates each item when its fall
    // ends.
    if (_animator != nullptr) {
        _animator->HideItems(Items(), std::move(callback));
    } else {
        ui::Invoke(callback);
    }
}

void StoreTab::OnToggleValueChanged(bool isToggleOn) {
    if (isToggleOn) {
        Show({});
        OnSelected.Invoke(*this);
    } else {
        Hide({});
    }
}

} // namespace cardroom::economy
