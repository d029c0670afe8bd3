/*
 * Scrolls a view to a vertical position in a time proportional to the distance. GoToPosition asks
 * GetDurationForPosition for that time and builds the tween with it.
 */
#include "ui/animation/ScrollRectVerticalNormalizedPosEntry.h"

#include <cmath>

#include "ui/animation/RequireTarget.h"
#include "ui/animation/TargetTweens.h"

namespace cardroom::ui {

// With 0.5 seconds for the full run, going from 0.25 to 1 takes 0.5 * 0.75 = 0.375 seconds; the
// absolute value gives the same time in either direction. The position is read at the call, so
// scrolling done before the tween starts does not alter the duration.
float ScrollRectVerticalNormalizedPosEntry::GetDurationForPosition(float verticalPosition) const {
    const auto& scroll = RequireTarget(_scrollRect, "ScrollRectVerticalNormalizedPosEntry");
    return _fromZeroToOneDuration * std::fabs(scroll.VerticalNormalizedPosition() - verticalPosition);
}

engine::Tween ScrollRectVerticalNormalizedPosEntry::GoToPosition(float verticalPosition) const {
    auto& scroll = RequireTarget(_scrollRect, "ScrollRectVerticalNormalizedPosEntry");
    return target_tweens::VerticalNormalizedPosition(scroll, verticalPosition,
                                                     GetDurationForPosition(verticalPosition))
        .SetEase(_ease);
}

ScrollRectVerticalNormalizedPosEntry ScrollRectVerticalNormalizedPosEntry::Read(const EntryValues& values) {
    ScrollRectVerticalNormalizedPosEntry entry;
    entry._scrollRect = values.Target().GetComponent<engine::ScrollRect>();
    entry._fromZeroToOneDuration = values.Float("fromZeroToOneDuration", entry._fromZeroToOneDuration);
    entry._ease = values.EaseValue("ease", entry._ease);
    return entry;
}

} // namespace cardroom::ui
