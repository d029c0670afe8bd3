#pragma once

namespace cardroom::economy {

struct RateUsSettings {
    // The stars lit when the pop-up opens.
    static constexpr int DEF_SELECTED_STARS_COUNT = 4;
    // The time between two stars lighting up as the pop-up opens, in seconds.
    static constexpr float DEF_STARS_SELECT_INTERVAL = 0.125f;
};

enum class SelectableState { Selected = 0, NotSelected = 1 };

struct RateStarEventArgs {
    SelectableState State = SelectableState::NotSelected;
    int Index = 0;
};

} // namespace cardroom::economy
