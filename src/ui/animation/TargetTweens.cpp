/*
 * Builds tweens on scene objects that may be destroyed while the tween runs. Each getter and
 * setter finds its object again through the world and the node's id, so a step after the node has
 * gone writes nothing. The component functions share Follow and differ only in the property they
 * read and write. Each tween is tagged with the address of its object.
 */
#include "ui/animation/TargetTweens.h"

#include <memory>

#include "engine/scenegraph/World.h"

namespace cardroom::ui::target_tweens {

namespace {

// A getter and a setter that reach the component through its node's id, keeping the last value read for a
// node that has gone.
template <class C, class V, class Get, class Set>
engine::Tween Follow(C& component, const void* target, Get get, Set set, V to, float duration) {
    // Taken now, while the component is known to exist; the lambdas below keep no reference to it.
    // The world is held as a plain pointer and must outlive the tween.
    engine::World* world = &component.GetNode().GetWorld();
    const engine::Node::Id id = component.GetNode().GetId();
    // Looks for the component type, not the original instance: null when the node or its component
    // has gone.
    auto find = [world, id]() -> C* {
        engine::Node* node = world->FindById(id);
        return node != nullptr ? node->GetComponent<C>() : nullptr;
    };
    // Seeded with the current value, so the getter has an answer even if the node goes before the
    // first read. It is shared so that copies of the getter see the same last value.
    auto last = std::make_shared<V>(get(component));
    return engine::Tween::To(
               [find, get, last]() -> V {
                   if (C* live = find()) {
                       *last = get(*live);
                   }
                   return *last;
               },
               [find, set](const V& value) {
                   if (C* live = find()) {
                       set(*live, value);
                   }
               },
               to, duration)
        .SetTarget(target);
}

} // namespace

engine::Tween AnchoredPosition(engine::RectTransform& rect, glm::vec2 to, float duration) {
    return Follow(
        rect, &rect, [](const engine::RectTransform& r) { return r.AnchoredPosition(); },
        [](engine::RectTransform& r, glm::vec2 v) { r.SetAnchoredPosition(v); }, to, duration);
}

engine::Tween SizeDelta(engine::RectTransform& rect, glm::vec2 to, float duration) {
    return Follow(
        rect, &rect, [](const engine::RectTransform& r) { return r.SizeDelta(); },
        [](engine::RectTransform& r, glm::vec2 v) { r.SetSizeDelta(v); }, to, duration);
}

// Repeats the pattern of Follow by hand, because here the node itself is the object and there is
// no component to look up on it.
engine::Tween LocalScale(engine::Node& node, glm::vec3 to, float duration) {
    engine::World* world = &node.GetWorld();
    const engine::Node::Id id = node.GetId();
    auto last = std::make_shared<glm::vec3>(node.LocalScale());
    return engine::Tween::To(
               [world, id, last]() -> glm::vec3 {
                   if (engine::Node* live = world->FindById(id)) {
                       *last = live->LocalScale();
                   }
                   return *last;
               },
               [world, id](const glm::vec3& value) {
                   if (engine::Node* live = world->FindById(id)) {
                       live->SetLocalScale(value);
                   }
               },
               to, duration)
        .SetTarget(&node);
}

// The tag is the group's address, the same one the fade code passes to KillTarget; with another
// tag, new fades would not stop old ones.
engine::Tween Alpha(engine::CanvasGroup& group, float to, float duration) {
    return Follow(
        group, &group, [](const engine::CanvasGroup& g) { return g.Alpha(); },
        [](engine::CanvasGroup& g, float v) { g.SetAlpha(v); }, to, duration);
}

// Tagged with the scroll view, not its node, so a kill by the node's address would not match it.
engine::Tween VerticalNormalizedPosition(engine::ScrollRect& scroll, float to, float duration) {
    return Follow(
        scroll, &scroll, [](const engine::ScrollRect& s) { return s.VerticalNormalizedPosition(); },
        [](engine::ScrollRect& s, float v) { s.SetVerticalNormalizedPosition(v); }, to, duration);
}

} // namespace cardroom::ui::target_tweens
