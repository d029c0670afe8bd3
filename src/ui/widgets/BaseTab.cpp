/*
 * Ties a switch to a content node: a change of the switch reaches OnToggleValueChanged, which
 * calls the virtual Show or Hide, and these set the container active or inactive. Either part may
 * be absent, and the methods that would touch it then skip that step. The items are kept as plain
 * pointers in the order they were added.
 */
#include "ui/widgets/BaseTab.h"

#include <stdexcept>
#include <string>

#include "engine/scenegraph/Node.h"

namespace cardroom::ui {

BaseTab::~BaseTab() {
    _lifetime.End();
}

void BaseTab::Configure(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        _toggle = later.OptionalRefComponent<BaseToggle>("toggle");
        _container = later.OptionalRef("container");
    });
}

void BaseTab::OnCreated() {
    // The switch must be known by now: one given through SetParts later gets no listener.
    if (_toggle == nullptr) {
        return;
    }
    engine::LifetimeWatch alive = _lifetime.Watch();
    _toggle->ValueChanged().AddListener([this, alive](bool isOn) {
        if (alive.Alive()) {
            OnToggleValueChanged(isOn);
        }
    });
}

void BaseTab::OnToggleValueChanged(bool isToggleOn) {
    if (isToggleOn) {
        Show({});
    } else {
        Hide({});
    }
}

void BaseTab::Show(ViewCallback callback) {
    SetContainerActive(true);
    Invoke(callback);
}

void BaseTab::Hide(ViewCallback callback) {
    SetContainerActive(false);
    Invoke(callback);
}

void BaseTab::AddItem(engine::RectTransform& item) {
    // Without a container the item keeps its parent but is still listed.
    if (_container != nullptr) {
        item.GetNode().SetParent(_container, false);
    }
    _items.push_back(&item);
}

bool BaseTab::TryGetItem(std::size_t itemIndex, engine::RectTransform*& item) const {
    if (itemIndex < _items.size()) {
        item = _items[itemIndex];
        return true;
    }
    item = nullptr;
    return false;
}

engine::RectTransform& BaseTab::GetItemAtIndex(std::size_t index) const {
    if (index >= _items.size()) {
        throw std::out_of_range("The tab \"" + GetNode().Path() + "\" has no item " + std::to_string(index) +
                                ".");
    }
    return *_items[index];
}

void BaseTab::RemoveItemAtIndex(std::size_t index) {
    // A bad index throws here, before the list or any node has changed.
    engine::RectTransform& item = GetItemAtIndex(index);
    _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
    item.GetNode().Destroy();
}

void BaseTab::SetActive(bool active) {
    GetNode().SetActive(active);
    SetToggleEnabled(active);
}

void BaseTab::SetContainerActive(bool active) {
    if (_container != nullptr) {
        _container->SetActive(active);
    }
}

void BaseTab::SetToggleEnabled(bool isEnabled) {
    if (_toggle != nullptr) {
        _toggle->GetNode().SetActive(isEnabled);
    }
}

void BaseTab::SetContainerEnabled(bool isEnabled) {
    // The container follows only through the switch's listener, so without a switch nothing
    // happens.
    if (_toggle != nullptr) {
        _toggle->SetValue(isEnabled);
    }
}

void BaseTab::ForceEnableContainer() {
    if (_toggle == nullptr) {
        return;
    }
    // Setting a switch that is already on raises no event, so the handler is called directly.
    if (_toggle->IsOn()) {
        OnToggleValueChanged(true);
    } else {
        _toggle->SetValue(true);
    }
}

} // namespace cardroom::ui
