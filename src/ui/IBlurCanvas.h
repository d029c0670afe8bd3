#pragma once

#include "ui/ViewType.h"

namespace cardroom::ui {

// The full-screen surface of a scene that dims what lies behind a view.
class IBlurCanvas {
public:
    virtual ~IBlurCanvas() = default;
    // None hides the surface; the three other options show the dimmer at the sorting order and, with
    // blockSaycasts, keep taps from what lies behind. A value outside the enumeration is out of range.
    virtual void ApplyOption(BlurOption option, int sortingOrder, bool blockSaycasts) = 0;
};

} // namespace cardroom::ui
