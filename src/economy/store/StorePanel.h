#pragma once

#include <array>

#include "economy/store/StoreTabType.h"
#include "engine/scenegraph/Event.h"
#include "ui/BaseView.h"
#include "ui/animation/BasePopupAnimator.h"

namespace cardroom::engine {
class Button;
class Node;
} // namespace cardroom::engine

namespace cardroom::economy {

// The store panel with its three tabs. References "goldsTab", "crystalsTab", "freeTab" (each a button with
// the children "On" and "Off": the chosen and the plain look) and "closeButton".
class StorePanel : public ui::BaseView<ui::BasePopupAnimator> {
public:
    engine::Event<StoreTabType> OnTabClick;
    engine::Event<> OnCloseClick;

    // Shows `tab` as the chosen one and the others as plain.
    void ShowTab(StoreTabType tab);
    StoreTabType ShownTab() const { return _shown; }

protected:
    void ConfigureView(engine::ComponentBuildContext& context) override;
    void AddListeners() override;

private:
    std::array<engine::Node*, 3> _tabs{};
    engine::Button* _closeButton = nullptr;
    StoreTabType _shown = StoreTabType::Gold;
};

} // namespace cardroom::economy
