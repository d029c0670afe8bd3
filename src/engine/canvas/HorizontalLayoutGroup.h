#pragma once

#include <glm/vec2.hpp>

#include "engine/canvas/Text.h"
#include "engine/scenegraph/Component.h"

namespace cardroom::engine {

struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Lines up its active children left to right at their own sizes, with padding and spacing, aligned inside
// its rectangle by the child alignment. Children are anchored to the group's top-left corner.
class HorizontalLayoutGroup : public Component {
public:
    const Padding& GetPadding() const { return _padding; }
    void SetPadding(const Padding& padding) { _padding = padding; }
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { _childAlignment = alignment; }

    // Width and height that hold every child with the padding and spacing.
    glm::vec2 PreferredSize() const;
    void ArrangeChildren();

private:
    Padding _padding;
    float _spacing = 0.0f;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
};

} // namespace cardroom::engine
