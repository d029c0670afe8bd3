#pragma once

#include "economy/store/StoreTabType.h"
#include "engine/scenegraph/Event.h"
#include "ui/widgets/BaseTab.h"

namespace cardroom::engine {
class ContentSizeFitter;
class HorizontalLayoutGroup;
class Node;
} // namespace cardroom::engine

namespace cardroom::economy {

class IStoreItemComponent;
class StoreTabAnimator;

// A tab of the store: its items stand in a row in the container, which a horizontal layout group and a
// content-size fitter lay out while the store fills them; then the items are moved by the tab's animator
// (on the tab's node). Turned on, the tab shows its title (reference "title") and moves its items in, and
// raises OnSelected; turned off, it hides the title and moves its items out.
// Template: {"type": "StoreTab", "values": {"tabType": "Gold"}, "refs": {"toggle": ..., "container": ...,
// "title": ...}} beside a StoreTabAnimator.
class StoreTab : public ui::BaseTab {
public:
    engine::Event<StoreTab&> OnSelected;

    StoreTabType TabType() const { return _tabType; }
    engine::Node* TitleTransform() const { return _title; }
    StoreTabAnimator* Animator() const { return _animator; }
    // The layout of the items' row, on while the store places them.
    void SetLayoutGroupsActive(bool active);
    // Lines the items up in their row now (the canvas lays out only what is shown, and the store places its
    // items before it shows the panel).
    void LayOutItems();
    // Every item at the hidden height.
    void ResetItems();
    // The item component of the item at `index`; null past the last item.
    IStoreItemComponent* ComponentAt(std::size_t index) const;

    void Show(ui::ViewCallback callback) override;
    void Hide(ui::ViewCallback callback) override;

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnToggleValueChanged(bool isToggleOn) override;
    void OnCreated() override;

private:
    StoreTabType _tabType = StoreTabType::Gold;
    engine::Node* _title = nullptr;
    StoreTabAnimator* _animator = nullptr;
};

} // namespace cardroom::economy
