// 2D bodies and colliders: gravity, pose sync both ways, shapes with world scale, layers, point and
// ray queries, and the registered fields of scene files.
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/EngineFixture.h"

#include <functional>
#include <string>

namespace {

using engine::GameObject;
using engine::Physics2D;
using engine::Vector2;
using engine::Vector3;

// Checks how object transforms and 2D physics bodies follow each other, by running fixed steps and
// by asking the world with point and ray queries. MakeBox gives a collider with no body, which
// stays static; MakeBall adds a body that is dynamic by default. Steps(n) covers n times 0.02 s.
// Queries see a move, a layer change or a switch made by code without a step in between, whereas a
// destroyed collider stays until the end of the frame. Tests whose cases build their own objects
// reset the engine first, so colliders of an earlier case are not found.
class PhysicsBodyTest : public EngineFixture {
protected:
    // One fixed step of 0.02 s per frame.
    static void Steps(int n) { Step(n, 0.02); }
};

// The box is centred on the given point and size is its full extent: {1, 1} at the origin covers
// -0.5 to 0.5 on both axes.
engine::BoxCollider2D* MakeBox(const std::string& name, Vector2 at, Vector2 size, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->set_layer(layer);
    go->transform()->set_position({at.x, at.y, 0});
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->set_size(size);
    return box;
}

// The circle is added before the body, which therefore has to take on a collider that is already
// there. Callers get the body and can reach the circle through GetComponent.
engine::Rigidbody2D* MakeBall(const std::string& name, Vector2 at, float radius = 0.5f,
                              int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->set_layer(layer);
    go->transform()->set_position({at.x, at.y, 0});
    go->AddComponent<engine::CircleCollider2D>()->set_radius(radius);
    return go->AddComponent<engine::Rigidbody2D>();
}

} // namespace

TEST_F(PhysicsBodyTest, DynamicBodyFallsUnderGravityAndItsTransformFollows) {
    struct Case {
        float gravityScale;
        float expectedY; // after 1 s; the integrator adds one step's worth per step
    };
    // Speed is updated before position, so step k moves the ball by 9.81 * 0.02 * 0.02 * k. The
    // sum of 1 to 50 is 1275, which gives about -5.003, a little more than the -4.905 of the
    // continuous formula.
    const Case cases[] = {{1.0f, -9.81f * 0.02f * 0.02f * 50 * 51 / 2}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gravityScale);
        engine::Loop::Reset();
        engine::Rigidbody2D* body = MakeBall("ball", {3, 0});
        body->set_gravityScale(c.gravityScale);
        Steps(50);
        Vector3 p = body->transform()->position();
        EXPECT_NEAR(p.y, c.expectedY, 1e-3);
        EXPECT_FLOAT_EQ(p.x, 3.0f);
        EXPECT_NEAR(body->velocity().y, -9.81f * c.gravityScale, 1e-3);
        // Compared exactly: the transform and the body must hold the same position after a step,
        // not merely close ones.
        EXPECT_EQ(body->position(), (Vector2{p.x, p.y}));
    }
}

TEST_F(PhysicsBodyTest, TransformSetByCodeTeleportsTheBodyAndKeepsItsVelocity) {
    engine::Rigidbody2D* body = MakeBall("ball", {0, 0});
    body->set_gravityScale(0.0f);
    body->set_velocity({1, 0});
    Steps(1);
    body->transform()->set_position({5, 5, 2});
    Steps(1);
    // The step starts from the new place and adds 1 * 0.02 for the kept velocity, hence 5.02. The
    // z of 2 stays, since the simulation moves the body in x and y only.
    EXPECT_NEAR(body->position().x, 5.02f, 1e-5);
    EXPECT_FLOAT_EQ(body->position().y, 5.0f);
    EXPECT_FLOAT_EQ(body->transform()->position().z, 2.0f);
    // A pooled object: switched off, moved, switched on again where it was put.
    body->gameObject()->SetActive(false);
    body->transform()->set_position({-4, 1, 0});
    body->gameObject()->SetActive(true);
    // Asked before any step: activation alone must move the body to where the transform was put.
    EXPECT_EQ(body->position(), (Vector2{-4, 1}));
    Steps(1);
    // From -4 by 0.02 to -3.98, so the velocity has survived being switched off and on.
    EXPECT_NEAR(body->transform()->position().x, -3.98f, 1e-5);
}

TEST_F(PhysicsBodyTest, StaticColliderMovedByCodeMovesItsBody) {
    // The collider moves by itself, or with the room it belongs to.
    struct Case {
        const char* what;
        bool moveParent;
    };
    for (const Case& c : {Case{"collider", false}, Case{"parent room", true}}) {
        SCOPED_TRACE(c.what);
        engine::Loop::Reset();
        GameObject* room = GameObject::Create("room");
        engine::BoxCollider2D* ledge = MakeBox("ledge", {1, 0}, {1, 1});
        ledge->transform()->SetParent(room->transform());
        // Makes sure the ledge is found in its old place first; otherwise its absence there later
        // would prove nothing.
        ASSERT_EQ(Physics2D::OverlapPoint({1, 0}), ledge);
        (c.moveParent ? room->transform() : ledge->transform())->Translate({0, -16, 0});
        // No step runs between the move and this query. In the second case only the room's
        // transform was changed, and the ledge's collider has to follow.
        EXPECT_EQ(Physics2D::OverlapPoint({1, -16}), ledge);
        EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr);
        EXPECT_EQ(ledge->attachedRigidbody(), nullptr);
    }
}

TEST_F(PhysicsBodyTest, WorldScaleAppliesToColliderShapes) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> add;
        Vector3 scale;
        Vector2 inside;
        Vector2 outside;
    };
    // An L shape whose notch lies beyond (1, 1). The outside points fall in it: (3, 3) at scale 2
    // and (-1.5, 1.5) mirrored both come from (1.5, 1.5), which the shape's bounding square
    // contains.
    const std::vector<Vector2> ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}; // concave
    const Case cases[] = {
        {"box",
         [](GameObject* g) { g->AddComponent<engine::BoxCollider2D>(); },
         {4, 1, 1},
         {1.9f, 0},
         {0, 0.6f}},
        {"box offset",
         [](GameObject* g) {
             // The offset scales along with the size: the centre lands at 2 and the box covers x
             // from 1 to 3, so 2.9 is inside. With an unscaled offset it would end at 2.
             g->AddComponent<engine::BoxCollider2D>()->set_offset({1, 0});
         },
         {2, 2, 1},
         {2.9f, 0},
         {-0.1f, 0}},
        {"circle",
         [](GameObject* g) { g->AddComponent<engine::CircleCollider2D>(); },
         {1, 3, 1},
         {0, 1.4f},
         {0, 1.6f}},
        {"concave polygon",
         [&ell](GameObject* g) { g->AddComponent<engine::PolygonCollider2D>()->set_points(ell); },
         {2, 2, 1},
         {3.5f, 1},
         {3, 3}},
        {"mirrored polygon",
         [&ell](GameObject* g) { g->AddComponent<engine::PolygonCollider2D>()->set_points(ell); },
         {-1, 1, 1},
         {-1.5f, 0.5f},
         {-1.5f, 1.5f}},
    };
    // For the plain box, a width scaled by 4 reaches x = 2, so 1.9 is inside, while the unscaled
    // height ends at 0.5, below 0.6. The circle's edge on the y axis must lie between 1.4 and 1.6
    // at a y scale of 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Loop::Reset();
        GameObject* parent = GameObject::Create("parent");
        // The scale sits on the parent and the collider on an unscaled child, so the child's local
        // scale alone would give the wrong shape.
        parent->transform()->set_localScale(c.scale);
        GameObject* go = GameObject::Create("shape");
        go->transform()->SetParent(parent->transform());
        c.add(go);
        // Looked up by the base class, which finds whichever kind of collider the case has added.
        auto* collider = go->GetComponent<engine::Collider2D>();
        EXPECT_EQ(Physics2D::OverlapPoint(c.inside), collider);
        EXPECT_TRUE(collider->OverlapPoint(c.inside));
        EXPECT_EQ(Physics2D::OverlapPoint(c.outside), nullptr);
    }
}

TEST_F(PhysicsBodyTest, ChildColliderMovesWithTheParentBody) {
    engine::Rigidbody2D* body = MakeBall("player", {0, 0});
    engine::BoxCollider2D* feet = MakeBox("feet", {0, -1}, {0.5f, 0.5f});
    // The box has no body of its own; coming under the player is what attaches its collider to the
    // player's body.
    feet->transform()->SetParent(body->transform());
    body->set_gravityScale(0.0f);
    body->set_velocity({0, -1});
    Steps(50);
    EXPECT_EQ(feet->attachedRigidbody(), body);
    // 50 steps of 0.02 s at speed 1 move the body down by 1, and the feet from -1 to -2.
    EXPECT_NEAR(feet->transform()->position().y, -2.0f, 1e-4);
    EXPECT_EQ(Physics2D::OverlapPoint({0, -2}), feet);
    // The ball's centre is now where the feet were. It spans -1.5 to -0.5 and the feet -2.25 to
    // -1.75, so each query has a single possible answer.
    EXPECT_EQ(Physics2D::OverlapPoint({0, -1}), body->GetComponent<engine::Collider2D>());
}

TEST_F(PhysicsBodyTest, KinematicMovePositionArrivesInOneStep) {
    engine::Rigidbody2D* body = MakeBall("platform", {0, 0});
    body->set_bodyType(engine::RigidbodyType2D::Kinematic);
    body->MovePosition({1, 1.5f});
    Steps(1);
    EXPECT_NEAR(body->position().x, 1.0f, 1e-5);
    EXPECT_NEAR(body->transform()->position().y, 1.5f, 1e-5);
    // The speed needed to cover the distance within the step must not remain afterwards.
    EXPECT_EQ(body->velocity(), (Vector2{0, 0}));
    // Further steps neither carry the body on nor let it fall.
    Steps(5);
    EXPECT_NEAR(body->position().y, 1.5f, 1e-5);
}

TEST_F(PhysicsBodyTest, ImpulseChangesVelocityByItOverMass) {
    engine::Rigidbody2D* body = MakeBall("ball", {0, 0});
    body->set_gravityScale(0.0f);
    body->set_mass(2.0f);
    body->AddForce({4, 0}, engine::ForceMode2D::Impulse);
    // An impulse of 4 on a mass of 2 adds 2, and it shows at once, without a step.
    EXPECT_NEAR(body->velocity().x, 2.0f, 1e-5);
    body->set_freezeRotation(true);
    // With rotation frozen, the spin set here must have no effect.
    body->set_angularVelocity(90.0f);
    EXPECT_FLOAT_EQ(body->angularVelocity(), 0.0f);
}

TEST_F(PhysicsBodyTest, OverlapPointRespectsTheLayerMask) {
    // Both boxes cover the same area, so only the mask decides which one a query returns.
    engine::BoxCollider2D* onThree = MakeBox("three", {0, 0}, {2, 2}, 3);
    engine::BoxCollider2D* onFive = MakeBox("five", {0, 0}, {2, 2}, 5);
    struct Case {
        int32_t mask;
        engine::Collider2D* expected;
    };
    // Bit n of the mask stands for layer n. The last mask names layers 7 and 5; layer 7 holds
    // nothing yet, so the box on 5 is found.
    const Case cases[] = {
        {1 << 3, onThree}, {1 << 5, onFive}, {1 << 7, nullptr}, {(1 << 7) | (1 << 5), onFive}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}, c.mask), c.expected);
    }
    std::vector<engine::Collider2D*> all;
    // The return value is the number of colliders found. Without a mask both layers count.
    EXPECT_EQ(Physics2D::OverlapPointAll({0.5f, 0.5f}, all), 2);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
    // A layer changed by code counts from the next query on.
    onFive->gameObject()->set_layer(7);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}, 1 << 7), onFive);
}

TEST_F(PhysicsBodyTest, IgnoredLayersDoNotCollide) {
    struct Case {
        const char* what;
        bool ignoreFirst;
        bool ignoreAfterLanding;
        bool fallsThrough;
    };
    const Case cases[] = {{"colliding layers", false, false, false},
                          {"ignored from the start", true, false, true},
                          {"ignored while resting", false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Loop::Reset();
        // The floor's top is at 0.5, so a ball of radius 0.5 comes to rest with its centre at 1.
        MakeBox("floor", {0, 0}, {10, 1}, 9);
        engine::Rigidbody2D* ball = MakeBall("ball", {0, 2}, 0.5f, 8);
        Physics2D::IgnoreLayerCollision(8, 9, c.ignoreFirst);
        // Asked with the layers swapped, because the setting belongs to the pair and not to an
        // order.
        EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(9, 8), c.ignoreFirst);
        // Falling the 1 unit to the floor takes about 0.45 s, so after this second the ball has
        // landed if the layers collide.
        Steps(50);
        // In the third case the ball is already resting, so the existing contact has to give way.
        // The second that follows is long enough to fall well below -1.
        Physics2D::IgnoreLayerCollision(9, 8, c.ignoreFirst || c.ignoreAfterLanding);
        Steps(50);
        if (c.fallsThrough) {
            EXPECT_LT(ball->position().y, -1.0f);
        } else {
            EXPECT_NEAR(ball->position().y, 1.0f, 0.02f);
        }
    }
}

TEST_F(PhysicsBodyTest, RaycastHitsTheClosestColliderOnTheMask) {
    engine::BoxCollider2D* nearBox = MakeBox("near", {0, -2}, {2, 1}, 1);
    engine::BoxCollider2D* farBox = MakeBox("far", {0, -6}, {2, 1}, 2);
    // The direction has length 3 on purpose. Distance still comes out in world units: from 0 down
    // to the near box's top at -1.5.
    engine::RaycastHit2D hit = Physics2D::Raycast({0, 0}, {0, -3}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, nearBox);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4);
    // The near box is on layer 1, so this mask lets the ray pass through it to the far one.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, -1}, 20.0f, 1 << 2).collider, farBox);
    // A ray of length 1 ends before the box at 1.5. A direction of zero length, below, hits
    // nothing.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, -1}, 1.0f));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 20.0f));
}

TEST_F(PhysicsBodyTest, DestroyedColliderLeavesTheWorldAtTheEndOfTheFrame) {
    engine::BoxCollider2D* box = MakeBox("box", {0, 0}, {1, 1});
    engine::Destroy(box->gameObject());
    // Destroy only marks the object, so the query still finds its collider until the frame has
    // ended.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    // A collider switched off leaves at once and comes back when switched on.
    engine::BoxCollider2D* other = MakeBox("other", {0, 0}, {1, 1});
    other->set_enabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    other->set_enabled(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), other);
}

TEST_F(PhysicsBodyTest, SceneFilesSetTheRegisteredFields) {
    auto roots = engine::SceneFile::Build(nlohmann::json::parse(R"({"objects": [
        {"name": "Bat", "layer": 4, "position": [0, 5, 0], "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0, "mass": 2,
             "freezeRotation": true, "drag": 1, "sleepingAllowed": false},
            {"type": "CircleCollider2D", "isTrigger": true, "radius": 3, "offset": [0, 1]},
            {"type": "BoxCollider2D", "size": [2, 0.5]},
            {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]}]}]})"),
                                          "test.json");
    ASSERT_EQ(roots.size(), 1u);
    // The same checks run on the object built from the file and on a copy of it, so a field has to
    // get through both loading and copying.
    for (GameObject* bat : {roots[0], GameObject::Instantiate(roots[0])}) {
        auto* body = bat->GetComponent<engine::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Kinematic);
        EXPECT_FLOAT_EQ(body->gravityScale(), 0.0f);
        EXPECT_FLOAT_EQ(body->mass(), 2.0f);
        EXPECT_TRUE(body->freezeRotation());
        EXPECT_FALSE(body->sleepingAllowed());
        auto* circle = bat->GetComponent<engine::CircleCollider2D>();
        EXPECT_TRUE(circle->isTrigger());
        EXPECT_FLOAT_EQ(circle->radius(), 3.0f);
        // The body is listed before its colliders here, the reverse of the order in MakeBall, and
        // they must still be attached.
        EXPECT_EQ(circle->attachedRigidbody(), body);
        EXPECT_EQ(bat->GetComponent<engine::BoxCollider2D>()->size(), (Vector2{2, 0.5f}));
        EXPECT_EQ(bat->GetComponent<engine::PolygonCollider2D>()->points().size(), 3u);
    }
    std::vector<engine::Collider2D*> found;
    // The circle's centre is at 5 + 1 = 6 and its radius is 3, so it reaches up to 9 and contains
    // 8.5. The box ends at 5.25 and the polygon at 6, which leaves one hit per bat; being a
    // trigger does not hide the circle from the query.
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 8.5f}, found, 1 << 4), 2); // both bats' circles
}
