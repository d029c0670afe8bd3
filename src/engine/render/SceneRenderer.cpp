/*
 * Rebuilds a draw list from the current state of the world. Build updates the layout, gathers
 * camera-mode canvases and sprites as entries, sorts them together and draws them, then draws the
 * overlay canvases over the result. Sprites become quads here, while a canvas is walked node by
 * node and its graphics add their own shapes. World and canvas coordinates have y up and the list
 * has y down, so both paths flip y against the screen height.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasWalker.h"
#include "engine/canvas/Graphic.h"
#include "engine/scenegraph/Camera.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/SpriteRenderer.h"
#include "engine/scenegraph/World.h"

namespace cardroom::engine {

namespace {

// These values are sort keys as well as tags: the lower kind is drawn first at equal order, and
// the kind tells Build which type an entry's item pointer has.
constexpr int kCanvasKind = 0;
constexpr int kSpriteKind = 1;

std::optional<ClipRect> ToClipRect(const CanvasNodeState& state, glm::vec2 screen) {
    if (!state.clipped) {
        return std::nullopt;
    }
    // Flipping y makes the upper edge, clipMax.y, the top of the box. Edges round outwards so that
    // partly covered pixels stay inside: on a screen 100 high, y from 20.5 to 80.25 gives a top of
    // floor(19.75) = 19 and a height of 80 - 19 = 61.
    const int x = static_cast<int>(std::floor(state.clipMin.x));
    const int y = static_cast<int>(std::floor(screen.y - state.clipMax.y));
    return ClipRect{x, y, static_cast<int>(std::ceil(state.clipMax.x)) - x,
                    static_cast<int>(std::ceil(screen.y - state.clipMin.y)) - y};
}

void CollectSprites(const Node& node, std::vector<const SpriteRenderer*>& out) {
    // An inactive node or one with a canvas ends the descent, so sprites anywhere below it are
    // left out too. Parents come before their children, which gives the tree order used to break
    // ties.
    if (!node.ActiveSelf() || node.GetComponent<Canvas>() != nullptr) {
        return;
    }
    for (const auto& component : node.Components()) {
        if (auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
            out.push_back(sprite);
        }
    }
    for (const auto& child : node.Children()) {
        CollectSprites(*child, out);
    }
}

void DrawSprite(const SpriteRenderer& renderer, const Camera& camera, glm::vec2 screen, DrawList& list) {
    const Sprite& sprite = renderer.GetSprite();
    if (!renderer.Enabled() || !sprite.IsValid() || renderer.GetColor().a <= 0.0f ||
        !renderer.IsFacingCamera()) {
        return;
    }
    const auto world = renderer.WorldCorners();
    glm::vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p = camera.WorldToScreenPoint(world[i]);
        corners[i] = {p.x, screen.y - p.y};
    }
    // The region in texture pixels becomes fractions of the texture: x 64 and width 32 in a
    // texture 128 wide give u from 0.5 to 0.75.
    const glm::vec2 size(sprite.texture->Size());
    float u0 = sprite.rect.x / size.x;
    float u1 = (sprite.rect.x + sprite.rect.z) / size.x;
    float v0 = sprite.rect.y / size.y;
    float v1 = (sprite.rect.y + sprite.rect.w) / size.y;
    // A rear sprite is seen from behind: mirroring it makes it read the right way round.
    if (renderer.FlipX() != (renderer.Side() == DrawnSide::Rear)) {
        // A flipped sprite seen from behind is not swapped, as the two mirrorings cancel out.
        std::swap(u0, u1);
    }
    if (renderer.FlipY()) {
        std::swap(v0, v1);
    }
    const glm::vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    list.AddQuad(sprite.texture.get(), corners, uvs, renderer.GetColor(), std::nullopt);
}

void DrawCanvas(const Canvas& canvas, World& world, DrawList& list) {
    const glm::vec2 screen = world.ScreenSize();
    CanvasDrawContext context{list, screen, canvas.ScaleFactor(), 1.0f, std::nullopt, world.TextMeasurer()};
    WalkCanvas(canvas, [&](const Node& node, const CanvasNodeState& state) {
        // One context serves the whole walk, so alpha and clip must be set anew for each node
        // before its graphics draw.
        context.alpha = state.alpha;
        context.clip = ToClipRect(state, screen);
        for (const auto& component : node.Components()) {
            if (auto* graphic = dynamic_cast<const Graphic*>(component.get());
                graphic != nullptr && graphic->Enabled()) {
                graphic->Draw(context);
            }
        }
    });
}

} // namespace

std::vector<Canvas*> SceneRenderer::CanvasesInDrawingOrder(const World& world, bool overlay) {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : world.Canvases()) {
        if ((canvas->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay) == overlay &&
            canvas->IsActiveAndEnabled()) {
            canvases.push_back(canvas);
        }
    }
    // A stable sort keeps canvases of equal order in the order the world lists them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return canvases;
}

void SceneRenderer::Build(World& world, DrawList& list) {
    list.Clear();
    world.UpdateLayout();
    const glm::vec2 screen = world.ScreenSize();

    _entries.clear();
    std::size_t sequence = 0;
    for (Canvas* canvas : CanvasesInDrawingOrder(world, false)) {
        // Canvases share the depth 0, so those of equal order fall through to the sequence, which
        // already follows their drawing order.
        _entries.push_back({canvas->SortingOrder(), kCanvasKind, 0.0f, sequence++, canvas});
    }
    const Camera* camera = world.MainCamera();
    // Without a main camera no sprite entries are made, which is why the drawing loop below can
    // dereference the camera for each sprite.
    if (camera != nullptr) {
        std::vector<const SpriteRenderer*> sprites;
        for (const auto& root : world.Roots()) {
            CollectSprites(*root, sprites);
        }
        for (const SpriteRenderer* sprite : sprites) {
            _entries.push_back(
                {sprite->SortingOrder(), kSpriteKind, sprite->GetNode().Position().z, sequence++, sprite});
        }
    }
    // The sequence is unique, so no two entries tie and the result does not depend on std::sort
    // being unstable. With a canvas and sprites at z 2 and z 5, all of order 1, the canvas comes
    // first, then z 5, then z 2.
    std::sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) {
            return a.order < b.order;
        }
        if (a.kind != b.kind) {
            return a.kind < b.kind;
        }
        if (a.z != b.z) {
            return a.z > b.z;
        }
        return a.sequence < b.sequence;
    });
    for (const Entry& entry : _entries) {
        if (entry.kind == kCanvasKind) {
            DrawCanvas(*static_cast<const Canvas*>(entry.item), world, list);
        } else {
            DrawSprite(*static_cast<const SpriteRenderer*>(entry.item), *camera, screen, list);
        }
    }
    for (Canvas* canvas : CanvasesInDrawingOrder(world, true)) {
        DrawCanvas(*canvas, world, list);
    }
}

} // namespace cardroom::engine
