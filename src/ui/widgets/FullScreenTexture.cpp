/*
 * Fits a node over the screen from a configured pixel size, on top of the scale it already has.
 */
#include "ui/widgets/FullScreenTexture.h"

#include <algorithm>

#include "engine/scenegraph/Node.h"
#include "ui/widgets/FullScreenScaling.h"

namespace cardroom::ui {

void FullScreenTexture::Configure(engine::ComponentBuildContext& context) {
    _textureSizeInPixels = context.Vec2("textureSizeInPixels", _textureSizeInPixels);
}

void FullScreenTexture::OnCreated() {
    const glm::vec2 size = _textureSizeInPixels * 0.01f;
    if (size.x > 0.0f && size.y > 0.0f) {
        const glm::vec2 corner = ScreenCornerInWorld(*this);
        // The default size is 19.2 x 19.2 units; in a view of 19.2 x 10.8 the ratios are 1 and
        // 0.5625, so the factor is 1.
        const float scale = std::max(2.0f * corner.x / size.x, 2.0f * corner.y / size.y);
        const glm::vec3 local = GetNode().LocalScale();
        GetNode().SetLocalScale({local.x * scale, local.y * scale, 1.0f});
    }
    _removal = RemoveAtNextFrame(*this, _frameLoop);
}

} // namespace cardroom::ui
