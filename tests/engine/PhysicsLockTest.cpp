// Calls that would change the physics world while it steps are refused in every build, as Box2D
// does with its world lock: the world keeps its bodies and settings, stays steppable, and the
// refusal reaches the log-message event.
#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Application.h"
#include "fixtures/ErrorLogFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Holds the lock as b2World::Step does, so a test can make the calls a step would refuse.
struct Physics2DTestAccess {
    // The flag is set by hand and no step runs meanwhile, so each true must be followed by false
    // before anything steps or queries the world.
    static void SetLocked(bool locked) { Physics2D::SetLocked(locked); }
};

} // namespace engine

namespace {

using engine::GameObject;
using engine::Physics2D;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::Vector2;

// Gravity is left on: falling is how the checks tell that a body is simulated.
GameObject* MakeBall(Vector2 at) {
    GameObject* go = GameObject::Create("ball");
    go->transform()->set_position({at.x, at.y, 0});
    go->AddComponent<engine::CircleCollider2D>()->set_radius(0.5f);
    go->AddComponent<Rigidbody2D>();
    return go;
}

// Read from the transform, not the body, so it also works for objects that have no body, and shows
// that a step's result reached the object.
float Height(const GameObject* go) {
    return go->transform()->position().y;
}

class PhysicsLockTest : public ErrorLogFixture {
protected:
    static void Steps(int n) { Step(n, 0.02); }
};

} // namespace

TEST_F(PhysicsLockTest, CallsInsideAStepAreRefusedAndLeaveTheWorldIntact) {
    struct Case {
        // The full list of messages in order. Its first entry also names the case in failure
        // output, so it must not be empty.
        std::vector<std::string> expectedLog;
        std::function<void()> arrange;     // before the lock, with a step done
        std::function<void()> whileLocked; // the refused call
        std::function<void()> check;       // after the lock, on a world that still steps
    };
    // Shared by the lambdas through reference capture: arrange sets it, and the later two use the
    // object of the same case.
    GameObject* subject = nullptr;
    const Case cases[] = {
        {{"body type changed inside a physics callback"},
         [&] {
             subject = MakeBall({0, 0});
         },
         [&] { subject->GetComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Static); },
         [&] {
             // Both halves are checked: the property keeps its old value, and the fall shows the
             // body in the world is still dynamic.
             EXPECT_EQ(subject->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Dynamic);
             float before = Height(subject);
             Steps(5);
             EXPECT_LT(Height(subject), before);
         }},
        {{"body switched inside a physics callback"},
         [&] {
             subject = MakeBall({0, 0});
         },
         [&] { subject->GetComponent<Rigidbody2D>()->set_simulated(false); },
         [&] {
             EXPECT_TRUE(subject->GetComponent<Rigidbody2D>()->simulated());
             float before = Height(subject);
             Steps(5);
             EXPECT_LT(Height(subject), before);
         }},
        {{"body created inside a physics callback"},
         [&] { subject = GameObject::Create("late"); },
         [&] { subject->AddComponent<Rigidbody2D>(); },
         [&] {
             Steps(5);
             EXPECT_EQ(Height(subject), 0.0f); // no body: nothing moved it
             auto* body = subject->GetComponent<Rigidbody2D>();
             // The component was added though its body was refused; switching it off and on after
             // the lock makes the body.
             body->set_enabled(false);
             body->set_enabled(true);
             Steps(5);
             EXPECT_LT(Height(subject), 0.0f);
         }},
        {{"body destroyed inside a physics callback", "body destroyed inside a physics callback"},
         [&] {
             // A body with no collider, so the messages are about the body alone.
             subject = GameObject::Create("lone body");
             subject->AddComponent<Rigidbody2D>();
         },
         [&] { engine::ObjectStore::DestroyImmediate(subject); },
         [&] {
             // The subject is gone, so a new ball proves the world still steps.
             GameObject* ball = MakeBall({5, 0});
             Steps(5);
             EXPECT_LT(Height(ball), 0.0f);
         }},
        {{"collider removed inside a physics callback"},
         [&] {
             subject = GameObject::Create("wall");
             subject->AddComponent<engine::BoxCollider2D>()->set_size({2, 2});
         },
         [&] { subject->GetComponent<engine::BoxCollider2D>()->set_enabled(false); },
         [&] {
             EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr); // gone at the next sync
             // The refused removal must not leave the collider stuck: enabling it again makes it
             // findable.
             subject->GetComponent<engine::BoxCollider2D>()->set_enabled(true);
             EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
         }},
        {{"collision matrix changed inside a physics callback"},
         [] {},
         [] { Physics2D::IgnoreLayerCollision(3, 4); },
         [] { EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 4)); }},
        {{"transforms synced inside a physics callback"},
         [&] {
             subject = GameObject::Create("moved wall");
             subject->AddComponent<engine::BoxCollider2D>()->set_size({1, 1});
         },
         [&] {
             // The move itself is accepted while locked, and just the sync is refused; the first
             // query after the lock finds the box at x = 10, so the move is not lost.
             subject->transform()->set_position({10, 0, 0});
             Physics2D::SyncTransforms();
         },
         [&] {
             EXPECT_NE(Physics2D::OverlapPoint({10, 0}), nullptr);
             EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedLog.front());
        SetUp(); // a clean engine, and a listener, per case
        _errors.clear();
        c.arrange();
        Steps(1);
        engine::Physics2DTestAccess::SetLocked(true);
        EXPECT_TRUE(Physics2D::isLocked());
        c.whileLocked();
        engine::Physics2DTestAccess::SetLocked(false);
        c.check();
        // Compared after check, so a message logged by the later steps or queries fails the case
        // too.
        EXPECT_EQ(_errors, c.expectedLog);
    }
}
