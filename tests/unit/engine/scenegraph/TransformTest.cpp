/*
 * Checks node placement, reparenting, lookup and activity in the node tree, the conversion between
 * Euler angles and quaternions, and the drawing of a two-sided card. The node tests compare
 * positions worked out by hand within a small tolerance. The card test goes further down the same
 * path: it turns a parent node, lets the renderer build a draw list, and reads side, width and
 * texture direction from the resulting vertices.
 */
#include <cmath>

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scenegraph/Rotation.h"
#include "engine/scenegraph/World.h"

namespace cardroom::engine {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float epsilon = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, epsilon);
    EXPECT_NEAR(actual.y, expected.y, epsilon);
    EXPECT_NEAR(actual.z, expected.z, epsilon);
}

TEST(Node, WorldPlacementComposesTheParentsPositionRotationAndScale) {
    World world;
    Node& parent = world.CreateNode("Parent");
    parent.SetLocalPosition({1.0f, 2.0f, 0.0f});
    parent.SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    parent.SetLocalScale({2.0f, 2.0f, 1.0f});
    Node& child = parent.CreateChild("Child");
    child.SetLocalPosition({1.0f, 0.0f, 0.0f});
    child.SetLocalEulerAngles({0.0f, 0.0f, 10.0f});

    // Scale first, then rotation, then position: (1, 0) doubles to (2, 0), a quarter turn makes it
    // (0, 2), and adding (1, 2) gives (1, 4).
    ExpectNear(child.Position(), {1.0f, 4.0f, 0.0f});
    ExpectNear(child.EulerAngles(), {0.0f, 0.0f, 100.0f});
    ExpectNear(child.LossyScale(), {2.0f, 2.0f, 1.0f});

    child.SetPosition({-3.0f, 2.0f, 0.0f});
    // The same steps undone: (-3, 2) minus (1, 2) is (-4, 0), turned back by 90 degrees it is (0,
    // 4), and halved (0, 2).
    ExpectNear(child.LocalPosition(), {0.0f, 2.0f, 0.0f});
    ExpectNear(child.InverseTransformPoint(child.TransformPoint({0.3f, 0.7f, 0.0f})), {0.3f, 0.7f, 0.0f});
}

TEST(Node, ReparentingKeepsTheWorldPlacementOrTheLocalOneAsAsked) {
    World world;
    Node& a = world.CreateNode("A");
    a.SetPosition({5.0f, 0.0f, 0.0f});
    a.SetLocalScale({0.5f, 0.5f, 1.0f});
    Node& b = world.CreateNode("B");
    b.SetPosition({0.0f, 3.0f, 0.0f});
    b.SetEulerAngles({0.0f, 0.0f, 90.0f});
    Node& card = a.CreateChild("Card");
    card.SetLocalPosition({2.0f, 0.0f, 0.0f});
    const glm::vec3 worldBefore = card.Position();

    // Keeping the world placement means a new local one. The card stays at (6, 0), which seen from
    // B, at (0, 3) and turned by 90 degrees, is the local position (-3, -6).
    card.SetParent(&b, true);
    EXPECT_EQ(card.Parent(), &b);
    ExpectNear(card.Position(), worldBefore);
    ExpectNear(card.EulerAngles(), {0.0f, 0.0f, 0.0f});
    ExpectNear(card.LossyScale(), {0.5f, 0.5f, 1.0f});

    const glm::vec3 localBefore = card.LocalPosition();
    // Here the local numbers stay and the card moves: (-3, -6) under A's half scale and offset of
    // 5 lands at (3.5, -3).
    card.SetParent(&a, false);
    ExpectNear(card.LocalPosition(), localBefore);
    ExpectNear(card.Position(), {5.0f + localBefore.x * 0.5f, localBefore.y * 0.5f, 0.0f});

    card.SetParent(nullptr);
    EXPECT_EQ(card.Parent(), nullptr);
    // Without a parent the card is a root of the world, so its bare name finds it.
    EXPECT_EQ(world.Find("Card"), &card);
    EXPECT_THROW(a.SetParent(&a), std::invalid_argument);
}

TEST(Node, FindsByPathAndIsActiveOnlyWhenEveryAncestorIs) {
    World world;
    Node& root = world.CreateNode("CardsContainer");
    Node& hand = root.CreateChild("Hand");
    Node& card = hand.CreateChild("AS");
    EXPECT_EQ(world.Find("CardsContainer/Hand/AS"), &card);
    EXPECT_EQ(root.Find("Hand/AS"), &card);
    EXPECT_EQ(root.Find(""), &root);
    EXPECT_EQ(root.Find("Hand/KH"), nullptr);
    EXPECT_EQ(card.Path(), "CardsContainer/Hand/AS");

    hand.SetActive(false);
    // Deactivating the parent leaves the card's own flag alone; only the combined state changes,
    // which is why reactivating the parent is enough to restore it.
    EXPECT_TRUE(card.ActiveSelf());
    EXPECT_FALSE(card.ActiveInHierarchy());
    hand.SetActive(true);
    EXPECT_TRUE(card.ActiveInHierarchy());

    // Taken before the destruction, because the reference to the card must not be used afterwards.
    // The id shows that destroying the hand removed its child too.
    const Node::Id id = card.GetId();
    hand.Destroy();
    EXPECT_EQ(world.FindById(id), nullptr);
    EXPECT_EQ(root.ChildCount(), 0u);
}

TEST(Rotation, EulerAnglesReadBackInTheRangeOfAFullTurn) {
    const struct {
        glm::vec3 given;
        glm::vec3 read;
    } cases[] = {
        {{0, 180, 0}, {0, 180, 0}}, {{0, 180, 12}, {0, 180, 12}},    {{10, 20, 30}, {10, 20, 30}},
        {{0, -90, 0}, {0, 270, 0}}, {{0, 0, -2.5f}, {0, 0, 357.5f}}, {{0, 360, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.given.x << "," << c.given.y << "," << c.given.z);
        ExpectNear(QuatToEuler(EulerToQuat(c.given)), c.read, 1e-3f);
    }
}

class CardTurn : public scenetest::SceneFixture {};

// The card of the demonstration: a back drawn while the node faces the camera, a face while it is turned.
TEST_F(CardTurn, ShowsItsBackAtZeroItsFaceAt180AndANarrowedQuadInBetween) {
    Node& card = world.CreateNode("Card");
    auto& back = card.CreateChild("Back").AddComponent<SpriteRenderer>(
        Sprite::FromTexture(SolidTexture(200, 300, 0, 0, 255)));
    // Back and face share one place, and the side setting alone decides which is drawn, so no code
    // has to switch them as the card turns.
    back.SetSide(DrawnSide::Front);
    auto& face = card.CreateChild("Face").AddComponent<SpriteRenderer>(
        Sprite::FromTexture(SolidTexture(200, 300, 255, 255, 255)));
    face.SetSide(DrawnSide::Rear);

    const struct {
        float y;
        bool backShown;
        // At exactly 90 degrees the card is edge-on and neither side shows. At 300 it has come
        // round far enough for the back to show again.
        bool faceShown;
    } cases[] = {{0, true, false},  {60, true, false},  {89, true, false},  {90, false, false},
                 {91, false, true}, {120, false, true}, {180, false, true}, {300, true, false}};
    SceneRenderer renderer;
    DrawList list;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        card.SetEulerAngles({0.0f, c.y, 0.0f});
        EXPECT_EQ(back.IsFacingCamera(), c.backShown);
        EXPECT_EQ(face.IsFacingCamera(), c.faceShown);
        // The same list is used for each angle, so Build has to replace the earlier content for
        // the item count to hold.
        renderer.Build(world, list);
        ASSERT_EQ(list.Items().size(), (c.backShown || c.faceShown) ? 1u : 0u);
        if (list.Items().empty()) {
            continue;
        }
        const auto& v = list.Vertices();
        const float width = std::abs(v[1].position.x - v[0].position.x);
        // Turning about the vertical axis narrows the quad by the cosine: at 60 degrees 200 pixels
        // become 100, while the height stays 300.
        EXPECT_NEAR(width, 200.0f * std::abs(std::cos(glm::radians(c.y))), 0.01f);
        EXPECT_NEAR(std::abs(v[3].position.y - v[0].position.y), 300.0f, 0.01f);
        // The face is mirrored back so that it reads the right way round: its left texture edge is on the
        // left.
        const float leftU = v[0].position.x < v[1].position.x ? v[0].uv.x : v[1].uv.x;
        EXPECT_EQ(leftU, 0.0f);
    }
}

} // namespace
} // namespace cardroom::engine
