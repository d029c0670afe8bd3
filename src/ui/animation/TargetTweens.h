#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/scenegraph/Node.h"
#include "engine/tween/Tween.h"

namespace cardroom::ui {

// Tweens of the canvas and scene values that the animation entries move. Each tween is keyed by its target
// component (or node), so KillTweensOf(&target) ends it, and it finds its node by id at every step: a node
// destroyed while its tween plays is simply no longer written.
namespace target_tweens {

engine::Tween AnchoredPosition(engine::RectTransform& rect, glm::vec2 to, float duration);
engine::Tween SizeDelta(engine::RectTransform& rect, glm::vec2 to, float duration);
engine::Tween LocalScale(engine::Node& node, glm::vec3 to, float duration);
engine::Tween Alpha(engine::CanvasGroup& group, float to, float duration);
engine::Tween VerticalNormalizedPosition(engine::ScrollRect& scroll, float to, float duration);

} // namespace target_tweens

} // namespace cardroom::ui
