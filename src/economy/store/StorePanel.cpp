#include "economy/store/StorePanel.h"

#include "engine/canvas/Button.h"

namespace cardroom::economy {

namespace {
constexpr std::array<const char*, 3> TAB_KEYS{"goldsTab", "crystalsTab", "freeTab"};
}

void StorePanel::ConfigureView(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        for (std::size_t i = 0; i < TAB_KEYS.size(); ++i) {
            _tabs[i] = later.OptionalRef(TAB_KEYS[i]);
        }
        _closeButton = later.OptionalRefComponent<engine::Button>("closeButton");
    });
}

void StorePanel::AddListeners() {
    for (std::size_t i = 0; i < _tabs.size(); ++i) {
        if (_tabs[i] == nullptr) {
            continue;
        }
        if (auto* button = _tabs[i]->GetComponent<engine::Button>()) {
            button->OnClick.AddListener([this, i] { OnTabClick.Invoke(static_cast<StoreTabType>(i)); });
        }
    }
    if (_closeButton != nullptr) {
        _closeButton->OnClick.AddListener([this] { OnCloseClick.Invoke(); });
    }
}

void StorePanel::ShowTab(StoreTabType tab) {
    _shown = tab;
    for (std::size_t i = 0; i < _tabs.size(); ++i) {
        if (_tabs[i] == nullptr) {
            continue;
        }
        const bool chosen = static_cast<std::size_t>(tab) == i;
        if (engine::Node* on = _tabs[i]->Find("On")) {
            on->SetActive(chosen);
        }
        if (engine::Node* off = _tabs[i]->Find("Off")) {
            off->SetActive(!chosen);
        }
    }
}

} // namespace cardroom::economy
