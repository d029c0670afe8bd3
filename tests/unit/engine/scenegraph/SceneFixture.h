/*
 * Provides the common ground for scene tests: a world, a headless backend that polls and draws it,
 * and a main camera. Tests add sprites or canvases through the helpers, then call Step to run one
 * frame. Nodes and components come back as references into the world, which keeps ownership of
 * them.
 */
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/Image.h"
#include "engine/scenegraph/BoxCollider2D.h"
#include "engine/scenegraph/Camera.h"
#include "engine/scenegraph/SpriteRenderer.h"
#include "engine/scenegraph/World.h"

namespace cardroom::engine::scenetest {

// A world on the headless backend (1920 x 1080 unless told) with a main camera at the origin.
class SceneFixture : public ::testing::Test {
protected:
    explicit SceneFixture(int width = 1920, int height = 1080) {
        HeadlessBackendOptions options;
        options.width = width;
        options.height = height;
        backend = std::make_unique<HeadlessBackend>(world, options);
        Node& cameraNode = world.CreateNode("Main Camera");
        // Placed ten units back from the z = 0 plane where tests put their nodes.
        cameraNode.SetPosition({0.0f, 0.0f, -10.0f});
        camera = &cameraNode.AddComponent<Camera>();
    }

    // One frame: injected input, then drawing.
    void Step() {
        // Polling comes first, so input injected before the step can already show in its picture.
        backend->PollEvents();
        backend->Render();
    }

    std::shared_ptr<Texture> SolidTexture(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        // Four bytes a pixel: red, green, blue and an alpha of 255, so the texture is fully
        // opaque.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = r;
            pixels[i + 1] = g;
            pixels[i + 2] = b;
            pixels[i + 3] = 255;
        }
        return backend->Textures().FromPixels(w, h, pixels);
    }

    // A world sprite of w x h pixels (100 per unit) with a collider of the same size.
    Node& Tappable(const std::string& name, glm::vec3 position, int sortingOrder, int w = 200, int h = 300) {
        Node& node = world.CreateNode(name);
        node.SetPosition(position);
        node.AddComponent<SpriteRenderer>(Sprite::FromTexture(SolidTexture(w, h, 200, 40, 40)))
            .SetSortingOrder(sortingOrder);
        // The collider is measured in units, so the default 200 x 300 pixels become 2 x 3.
        node.AddComponent<BoxCollider2D>(glm::vec2(w / 100.0f, h / 100.0f));
        return node;
    }

    Canvas& MakeCanvas(const std::string& name, int sortingOrder) {
        Node& node = world.CreateNode(name);
        auto& canvas = node.AddComponent<Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        node.AddComponent<GraphicRaycaster>();
        return canvas;
    }

    // A centred rectangle of the canvas with a plain image.
    Image& Panel(Node& parent, const std::string& name, glm::vec2 anchoredPosition, glm::vec2 size) {
        Node& node = parent.CreateChild(name);
        auto& image = node.AddComponent<Image>();
        image.Rect().SetSizeDelta(size);
        image.Rect().SetAnchoredPosition(anchoredPosition);
        return image;
    }

    glm::vec2 ScreenOf(const Node& node) const { return camera->WorldToScreenPoint(node.Position()); }

    // Declared before the backend, which is built on it, so the world is destroyed after the
    // backend.
    World world;
    std::unique_ptr<HeadlessBackend> backend;
    // Not owned: it points to the component on the camera node, which lives in the world.
    Camera* camera = nullptr;
};

} // namespace cardroom::engine::scenetest
