/*
 * Turns the world position of the screen's corner into one scale for both axes of the sprite.
 */
#include "ui/widgets/FullScreenSprite.h"

#include <algorithm>

#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/SpriteRenderer.h"
#include "ui/widgets/FullScreenScaling.h"

namespace cardroom::ui {

void FullScreenSprite::OnCreated() {
    auto* renderer = GetNode().GetComponent<engine::SpriteRenderer>();
    const glm::vec2 size = renderer != nullptr ? renderer->GetSprite().WorldSize() : glm::vec2(0.0f);
    if (size.x > 0.0f && size.y > 0.0f) {
        const glm::vec2 corner = ScreenCornerInWorld(*this);
        // The larger ratio wins: a 4 x 3 sprite in a 16 x 8 view gives max(4, 2.67) = 4, so it
        // covers 16 x 12.
        const float scale = std::max(2.0f * corner.x / size.x, 2.0f * corner.y / size.y);
        GetNode().SetLocalScale({scale, scale, 1.0f});
    }
    _removal = RemoveAtNextFrame(*this, _frameLoop);
}

} // namespace cardroom::ui
