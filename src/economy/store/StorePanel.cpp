/*
 * Finds the store panel's tabs and close button by template reference, passes close clicks on, and
 * hands out tabs by type, raising an error when one is missing.
 */
#include "economy/store/StorePanel.h"

#include <stdexcept>
#include <string>

#include "engine/canvas/Button.h"

namespace cardroom::economy {

namespace {
// Indexed by the value of StoreTabType, as is _tabs: Free is 2 and so "freeTab". The two orders
// have to change together.
constexpr std::array<const char*, 3> TAB_KEYS{"goldsTab", "crystalsTab", "freeTab"};
}

void StorePanel::ConfigureView(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        for (std::size_t i = 0; i < TAB_KEYS.size(); ++i) {
            _tabs[i] = later.OptionalRefComponent<StoreTab>(TAB_KEYS[i]);
        }
        _closeButton = later.OptionalRefComponent<engine::Button>("closeButton");
    });
}

void StorePanel::AddListeners() {
    if (_closeButton != nullptr) {
        _closeButton->OnClick.AddListener([this] { OnCloseClick.Invoke(); });
    }
}

StoreTab& StorePanel::Require(StoreTabType type) const {
    const auto index = static_cast<std::size_t>(type);
    // A negative value wraps to a huge index in the cast, so this one check catches both ends.
    if (index >= _tabs.size()) {
        throw std::out_of_range("There is no store tab of type " + std::to_string(static_cast<int>(type)) + ".");
    }
    if (_tabs[index] == nullptr) {
        throw std::logic_error("The store panel \"" + GetNode().Path() + "\" has no " + TAB_KEYS[index] + ".");
    }
    return *_tabs[index];
}

} // namespace cardroom::economy
