/*
 * Gives view types readable names, which WindowManager uses in its error text; a value outside the
 * enumeration gives "Unknown".
 */
#include "ui/ViewType.h"

namespace cardroom::ui {

std::string_view ViewTypeName(ViewType type) {
    switch (type) {
    case ViewType::Screen:
        return "Screen";
    case ViewType::Hud:
        return "Hud";
    case ViewType::Popup:
        return "Popup";
    case ViewType::Notification:
        return "Notification";
    case ViewType::Panel:
        return "Panel";
    }
    return "Unknown";
}

} // namespace cardroom::ui
