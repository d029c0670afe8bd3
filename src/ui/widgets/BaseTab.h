#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/runtime/Lifetime.h"
#include "engine/canvas/RectTransform.h"
#include "ui/Behaviour.h"
#include "ui/ViewType.h"
#include "ui/widgets/BaseToggle.h"

namespace cardroom::ui {

// A tab whose content (the node "container") is shown while its switch (reference "toggle", a BaseToggle)
// is on, with an ordered list of content items. Show and Hide only activate and deactivate the content;
// subclasses animate instead.
class BaseTab : public Behaviour {
public:
    ~BaseTab() override;

    std::size_t ItemsCount() const { return _items.size(); }
    const std::vector<engine::RectTransform*>& Items() const { return _items; }
    // Places the item under the content, keeping its local placement, at the end of the list.
    void AddItem(engine::RectTransform& item);
    // False (and no item) when the index is past the last item.
    bool TryGetItem(std::size_t itemIndex, engine::RectTransform*& item) const;
    engine::RectTransform& GetItemAtIndex(std::size_t index) const;
    // Destroys the item's node and drops it from the list.
    void RemoveItemAtIndex(std::size_t index);

    // The tab's node and its switch's node together.
    void SetActive(bool active);
    virtual void Show(ViewCallback callback);
    virtual void Hide(ViewCallback callback);
    void SetContainerActive(bool active);
    // Shows or hides the switch.
    void SetToggleEnabled(bool isEnabled);
    // Turns the switch on or off, with notification.
    void SetContainerEnabled(bool isEnabled);
    // Shows the content again when the switch is already on; otherwise turns it on.
    void ForceEnableContainer();

    BaseToggle* Toggle() const { return _toggle; }
    engine::Node* Container() const { return _container; }
    void SetParts(BaseToggle* toggle, engine::Node* container) {
        _toggle = toggle;
        _container = container;
    }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    virtual void OnToggleValueChanged(bool isToggleOn);
    void OnCreated() override;

    BaseToggle* _toggle = nullptr;
    engine::Node* _container = nullptr;

private:
    std::vector<engine::RectTransform*> _items;
    // The switch may outlive the tab: its listener then does nothing.
    engine::Lifetime _lifetime;
};

} // namespace cardroom::ui
