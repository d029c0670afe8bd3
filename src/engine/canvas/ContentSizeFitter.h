#pragma once

#include "engine/scenegraph/Component.h"

namespace cardroom::engine {

enum class FitMode { Unconstrained, PreferredSize };

// Sets its rectangle's size to the preferred size of what it holds (a layout group on the same node, else a
// graphic's natural size) on the axes that are not unconstrained. Disabled, it leaves the size alone.
class ContentSizeFitter : public Component {
public:
    FitMode HorizontalFit() const { return _horizontal; }
    void SetHorizontalFit(FitMode mode) { _horizontal = mode; }
    FitMode VerticalFit() const { return _vertical; }
    void SetVerticalFit(FitMode mode) { _vertical = mode; }

    void Fit();

private:
    FitMode _horizontal = FitMode::Unconstrained;
    FitMode _vertical = FitMode::Unconstrained;
};

} // namespace cardroom::engine
