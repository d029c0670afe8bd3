#pragma once

#include <functional>
#include <string_view>

namespace cardroom::ui {

// The kind of a view: it selects the layer the view lives on and the window manager's rules for it. At most
// one view of each type is open at a time.
enum class ViewType { Screen = 0, Hud = 1, Popup = 2, Notification = 3, Panel = 4 };

// What the full-screen surface behind a view shows. All three non-empty options dim the screen.
enum class BlurOption { None = 0, BlurOnly = 1, BlurWithDimmer = 2, DimmerOnly = 3 };

// How a view is to be shown; set on each view's template.
struct ViewShowOptions {
    BlurOption blurOption = BlurOption::None;
    // The HUD is drawn above this view while it is open.
    bool hudIsOnTop = false;
    // Carried with the options; the window manager does not consult it.
    bool hideCurrentScreen = false;
};

// A parameterless completion callback; may be empty.
using ViewCallback = std::function<void()>;

inline void Invoke(const ViewCallback& callback) {
    if (callback) {
        callback();
    }
}

std::string_view ViewTypeName(ViewType type);

} // namespace cardroom::ui
