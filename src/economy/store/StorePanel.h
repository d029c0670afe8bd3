#pragma once

#include <array>

#include "economy/store/StorePanelAnimator.h"
#include "economy/store/StoreTab.h"
#include "economy/store/StoreTabType.h"
#include "engine/scenegraph/Event.h"
#include "ui/BaseView.h"

namespace cardroom::engine {
class Button;
}

namespace cardroom::economy {

// The store panel with its three tabs (references "goldsTab", "crystalsTab", "freeTab": StoreTabs whose
// toggles form one group) and its close button (reference "closeButton").
class StorePanel : public ui::BaseView<StorePanelAnimator> {
public:
    engine::Event<> OnCloseClick;

    StoreTab& GoldsTab() const { return Require(StoreTabType::Gold); }
    StoreTab& CrystalsTab() const { return Require(StoreTabType::Crystal); }
    StoreTab& FreeTab() const { return Require(StoreTabType::Free); }
    StoreTab& Tab(StoreTabType type) const { return Require(type); }
    const std::array<StoreTab*, 3>& Tabs() const { return _tabs; }

protected:
    void ConfigureView(engine::ComponentBuildContext& context) override;
    void AddListeners() override;

private:
    StoreTab& Require(StoreTabType type) const;

    std::array<StoreTab*, 3> _tabs{};
    engine::Button* _closeButton = nullptr;
};

} // namespace cardroom::economy
