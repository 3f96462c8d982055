// A collider's shape stands where its object stood at the start of the physics step, however
// the object got there: moved itself, carried by a parent, moved while inactive, or moved
// and then gone. A step moves only the shapes of objects that moved, so each way of moving
// is checked against where the rays find the shape.

#include "platform/physics/collider2d.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/physics/physics_world.h"
#include "support/test_engine.h"

namespace {

constexpr std::uint32_t kEveryLayer = ~0u;

struct Followed : testing::Test {
    testing_support::TestEngine run{{}, false};
    platform::GameObject& holder = run->createObject("Holder");
    platform::GameObject& body = run->createObject("Body", &holder);
    platform::CircleCollider2D& circle = body.addComponent<platform::CircleCollider2D>();

    Followed() {
        circle.radius = 0.5f;
        run.frames(1);
    }

    // The x of the left edge of the first shape met by a ray along +x at this height; every
    // shape here stands within 20 of the origin.
    std::optional<float> leftEdgeAt(float y) {
        const auto hit = run->physics().rayCast({-20, y}, {1, 0}, 40, kEveryLayer);
        if (!hit)
            return std::nullopt;
        return hit->point.x;
    }

    // The shape's left edge as the body now stands, after a frame's physics step.
    void expectShapeAtBody(const char* how) {
        run.frames(1);
        const platform::Vec3 at = body.transform().position();
        const std::optional<float> edge = leftEdgeAt(at.y);
        ASSERT_TRUE(edge) << how;
        EXPECT_NEAR(*edge, at.x - 0.5f, 1e-4f) << how;
    }
};

TEST_F(Followed, TheShapeFollowsEveryWayItsObjectMoves) {
    body.transform().setPosition({3, 1, 0});
    expectShapeAtBody("moved itself");
    holder.transform().setPosition({-2, 4, 0});
    expectShapeAtBody("carried by its parent");
    body.transform().setLocalPosition({1, 1, 0});
    expectShapeAtBody("moved in its parent's space");

    body.transform().setPosition({5, 5, 0});
    (void)body.transform().position();  // read between two moves of one frame
    body.transform().setPosition({6, -3, 0});
    expectShapeAtBody("moved twice in a frame, read between");

    holder.transform().setRotationZ(90);
    expectShapeAtBody("its parent turned");
    body.transform().setPosition({-7, 2, 0});
    expectShapeAtBody("moved under a turned parent");
    holder.transform().setLocalScale({2, 2, 1});
    holder.transform().setRotationZ(0);
    body.transform().setPosition({8, 8, 0});
    expectShapeAtBody("moved under a scaled parent");
}

TEST_F(Followed, AShapeGoesWithItsObjectAndComesBackWhereItNowStands) {
    body.setActive(false);
    run.frames(1);
    EXPECT_FALSE(leftEdgeAt(0)) << "an inactive object has no shape";
    body.transform().setPosition({4, 2, 0});
    holder.transform().setPosition({1, 0, 0});
    body.setActive(true);
    expectShapeAtBody("moved while inactive");

    holder.setActive(false);
    run.frames(1);
    EXPECT_FALSE(leftEdgeAt(2)) << "nor has one beneath an inactive parent";
    holder.setActive(true);
    expectShapeAtBody("its parent active again");

    body.transform().setPosition({0, 9, 0});
    run->destroy(body);
    run.frames(1);
    EXPECT_FALSE(leftEdgeAt(9)) << "an object put to be destroyed";
    EXPECT_FALSE(leftEdgeAt(2));
}

TEST_F(Followed, AnObjectGoneAfterItMovedLeavesTheOthersFollowing) {
    platform::GameObject& other = run->createObject("Other", &holder);
    auto& box = other.addComponent<platform::BoxCollider2D>();
    box.size = {1, 1};
    auto& second = other.addComponent<platform::CircleCollider2D>();
    second.radius = 0.25f;
    second.offset = {0, 10};
    other.transform().setPosition({2, -5, 0});
    run.frames(1);

    // Both move with their parent; then the body goes before the step that would move it.
    holder.transform().setPosition({1, 1, 0});
    run->destroyImmediate(body);
    run.frames(1);
    const std::optional<float> boxEdge = leftEdgeAt(-4);
    ASSERT_TRUE(boxEdge);
    EXPECT_NEAR(*boxEdge, 2.5f, 1e-4f);
    const std::optional<float> circleEdge = leftEdgeAt(6);
    ASSERT_TRUE(circleEdge) << "the second collider of an object follows it too";
    EXPECT_NEAR(*circleEdge, 2.75f, 1e-4f);
    EXPECT_FALSE(leftEdgeAt(1)) << "the body's shape went with it";
    EXPECT_EQ(run->physics().shapeCount(), 2u);
}

}  // namespace
