// Contact events: collected during the step, handed to both objects' components after it, and
// never to objects that are gone or on their way out.
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "fixtures/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Collider2D;
using engine::Collision2D;
using engine::GameObject;
using engine::Physics2D;
using engine::Vector2;
using Events = std::vector<std::string>;

// Records "enter <other>", "exit <other>" and "collide <other>"; may react to an enter.
class ContactSpy : public engine::Component {
public:
    // Kept in call order and compared as a whole list, so an extra, missing or swapped call fails
    // a test.
    Events events;
    // Copies, so a test can look at a collision long after the hook that received it has returned.
    std::vector<Collision2D> collisions;
    // Left empty, the spy just records; when set, it runs after the event is stored, so a hook may
    // destroy the other object without losing its name.
    std::function<void(Collider2D*)> onEnter;
    std::function<void(const Collision2D&)> onCollide;

    void OnTriggerEnter2D(Collider2D* other) override {
        events.push_back("enter " + other->gameObject()->name());
        if (onEnter) {
            onEnter(other);
        }
    }
    void OnTriggerExit2D(Collider2D* other) override {
        events.push_back("exit " + other->gameObject()->name());
    }
    void OnCollisionEnter2D(const Collision2D& collision) override {
        events.push_back("collide " + collision.gameObject()->name());
        collisions.push_back(collision);
        if (onCollide) {
            onCollide(collision);
        }
    }
};

class PhysicsContactTest : public EngineFixture {
protected:
    // Fifty steps make one second, which is the scale for the step counts in the tests below.
    static void Steps(int n) { Step(n, 0.02); }
};

// Adds a collider and no body, so the box stands still unless its object is put below one that has
// a body. The position is the centre: a {10, 1} box at the origin has its top at y = 0.5.
engine::BoxCollider2D* MakeBox(const std::string& name, Vector2 at, Vector2 size,
                               bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position({at.x, at.y, 0});
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->set_size(size);
    box->set_isTrigger(trigger);
    return box;
}

// Returns the body rather than the collider, which tests fetch through GetComponent. The body is
// dynamic and falls unless a test changes its type or gravity scale.
engine::Rigidbody2D* MakeBall(const std::string& name, Vector2 at, float radius = 0.5f) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position({at.x, at.y, 0});
    go->AddComponent<engine::CircleCollider2D>()->set_radius(radius);
    return go->AddComponent<engine::Rigidbody2D>();
}

ContactSpy* SpyOn(engine::Component* c) {
    return c->gameObject()->AddComponent<ContactSpy>();
}

} // namespace

TEST_F(PhysicsContactTest, DynamicBodyLandingOnAStaticBoxCollidesOnce) {
    engine::BoxCollider2D* floor = MakeBox("floor", {0, 0}, {10, 1});
    // Radius 0.5 and a floor top at 0.5 put the contact at y = 1, so the ball falls 2 units from y
    // = 3.
    engine::Rigidbody2D* ball = MakeBall("ball", {0, 3});
    ContactSpy* floorSpy = SpyOn(floor);
    ContactSpy* ballSpy = SpyOn(ball);
    // The fall takes about 0.64 s, or 32 steps; the rest of the two seconds would show a second
    // event if resting contact repeated it.
    Steps(100);
    EXPECT_EQ(ballSpy->events, (Events{"collide floor"}));
    EXPECT_EQ(floorSpy->events, (Events{"collide ball"}));
    EXPECT_NEAR(ball->position().y, 1.0f, 0.02f);

    // The square root of 2gh is about 6.26. One step of gravity adds 0.196, so the 0.3 tolerance
    // below allows for the impact landing between two steps.
    const float impact = std::sqrt(2 * 9.81f * 2); // after a 2-unit fall
    ASSERT_EQ(ballSpy->collisions.size(), 1u);
    const Collision2D& onBall = ballSpy->collisions[0];
    // collider and rigidbody name the other side, otherCollider and otherRigidbody the receiver's
    // own. The floor has no body, hence the null rigidbody.
    EXPECT_EQ(onBall.collider, floor);
    EXPECT_EQ(onBall.otherCollider, ball->GetComponent<Collider2D>());
    EXPECT_EQ(onBall.rigidbody, nullptr);
    EXPECT_EQ(onBall.otherRigidbody, ball);
    // Velocity of the other side minus the receiver's own: 0 - (-6.26) is positive for the ball,
    // and the floor sees the opposite sign.
    EXPECT_NEAR(onBall.relativeVelocity.y, impact, 0.3f);
    ASSERT_GE(onBall.contactCount, 1);
    // The normal points towards the receiver: up for the ball, down for the floor.
    EXPECT_NEAR(onBall.GetContact(0).normal.y, 1.0f, 1e-4);
    EXPECT_NEAR(onBall.GetContact(0).point.y, 0.5f, 0.05f);

    const Collision2D& onFloor = floorSpy->collisions.at(0);
    EXPECT_EQ(onFloor.rigidbody, ball);
    EXPECT_NEAR(onFloor.relativeVelocity.y, -impact, 0.3f);
    EXPECT_NEAR(onFloor.GetContact(0).normal.y, -1.0f, 1e-4);
}

TEST_F(PhysicsContactTest, TriggerFiresEnterOnceAndExitWhenTheBodyLeaves) {
    // A spike strip is concave: several pieces in Box2D, still one pair.
    const std::vector<Vector2> spikes{{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {0.5f, 0},
                                      {0, 0.5f},   {-0.5f, 0}, {-1, 0.5f}};
    for (bool polygon : {false, true}) {
        SCOPED_TRACE(polygon ? "spike strip" : "box");
        engine::Loop::Reset();
        GameObject* zoneObject = GameObject::Create("zone");
        Collider2D* zone = nullptr;
        if (polygon) {
            zone = zoneObject->AddComponent<engine::PolygonCollider2D>();
            static_cast<engine::PolygonCollider2D*>(zone)->set_points(spikes);
        } else {
            zone = zoneObject->AddComponent<engine::BoxCollider2D>();
            static_cast<engine::BoxCollider2D*>(zone)->set_size({2, 1});
        }
        zone->set_isTrigger(true);
        // With radius 0.25 the ball touches the zone's top at y = 0.75. Gravity takes it to about
        // 1.18 after 20 steps, 0.18 after 30 and -5.2 after 60, so each check falls clearly
        // before, during or after the overlap.
        engine::Rigidbody2D* ball = MakeBall("ball", {0, 2}, 0.25f);
        ContactSpy* zoneSpy = SpyOn(zone);
        ContactSpy* ballSpy = SpyOn(ball);
        Steps(20); // still above the zone
        EXPECT_TRUE(zoneSpy->events.empty());
        Steps(10); // inside
        EXPECT_EQ(zoneSpy->events, (Events{"enter ball"}));
        EXPECT_EQ(ballSpy->events, (Events{"enter zone"}));
        Steps(30); // fell out of it, and through: a trigger stops nothing
        EXPECT_EQ(zoneSpy->events, (Events{"enter ball", "exit ball"}));
        EXPECT_EQ(ballSpy->events, (Events{"enter zone", "exit zone"}));
        EXPECT_LT(ball->position().y, -4.0f);
    }
}

TEST_F(PhysicsContactTest, ChildColliderEventsReachItsObjectAndTheBodysObject) {
    GameObject* player = GameObject::Create("player");
    player->transform()->set_position({0, 2, 0});
    // The player has no collider of its own; the body on it moves the feet, so this covers a pair
    // whose collider and body sit on different objects.
    engine::BoxCollider2D* feet = MakeBox("feet", {0, 1.5f}, {0.5f, 0.5f});
    feet->transform()->SetParent(player->transform());
    auto* body = player->AddComponent<engine::Rigidbody2D>();
    engine::BoxCollider2D* zone = MakeBox("zone", {0, 0}, {2, 1}, true);
    ContactSpy* playerSpy = player->AddComponent<ContactSpy>();
    ContactSpy* feetSpy = SpyOn(feet);
    ContactSpy* zoneSpy = SpyOn(zone);
    Collider2D* seen = nullptr;
    zoneSpy->onEnter = [&seen](Collider2D* other) { seen = other; };
    Steps(40);
    // Just the first entry is checked: after 40 steps the feet have fallen about 3.2 units and are
    // through the zone, so an exit follows.
    EXPECT_EQ(feetSpy->events.at(0), "enter zone");
    EXPECT_EQ(playerSpy->events.at(0), "enter zone");
    EXPECT_EQ(zoneSpy->events.at(0), "enter feet");
    ASSERT_EQ(seen, feet);
    EXPECT_EQ(seen->attachedRigidbody(), body);
}

TEST_F(PhysicsContactTest, TriggerMovedByCodeFiresAtTheNewPlaceEvenOnASleepingBody) {
    engine::Rigidbody2D* ball = MakeBall("ball", {5, 0}, 0.25f);
    ball->set_gravityScale(0.0f);
    engine::BoxCollider2D* zone = MakeBox("zone", {0, 0}, {1, 1}, true);
    ContactSpy* zoneSpy = SpyOn(zone);
    ContactSpy* ballSpy = SpyOn(ball);
    Steps(40);
    // The premise of the test: Box2D skips contacts when neither body is awake, so a moved trigger
    // could be missed here. 0.8 s without motion is past the half second Box2D waits before sleep.
    ASSERT_TRUE(ball->IsSleeping());
    zone->transform()->set_position({5, 0, 0});
    Steps(1);
    EXPECT_EQ(zoneSpy->events, (Events{"enter ball"}));
    EXPECT_EQ(ballSpy->events, (Events{"enter zone"}));
    zone->transform()->set_position({-5, 0, 0});
    Steps(1);
    EXPECT_EQ(zoneSpy->events, (Events{"enter ball", "exit ball"}));
}

TEST_F(PhysicsContactTest, KinematicTriggerMeetsStaticColliders) {
    // Box2D pairs nothing without a dynamic body; a kinematic trigger still sees a floor.
    struct Case {
        bool trigger;
        Events halfway;
        Events after;
    };
    const Case cases[] = {{true, {"enter floor"}, {"enter floor", "exit floor"}}, {false, {}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        engine::Loop::Reset();
        engine::BoxCollider2D* floor = MakeBox("floor", {0, 0}, {4, 1});
        engine::Rigidbody2D* bullet = MakeBall("bullet", {0, 3}, 0.1f);
        // Kinematic bodies ignore gravity and are not pushed back, so the bullet travels 5 x 0.02
        // x 60 = 6 units in both cases, from y = 3 to -3.
        bullet->set_bodyType(engine::RigidbodyType2D::Kinematic);
        bullet->GetComponent<Collider2D>()->set_isTrigger(c.trigger);
        bullet->set_velocity({0, -5});
        ContactSpy* bulletSpy = SpyOn(bullet);
        ContactSpy* floorSpy = SpyOn(floor);
        Steps(30); // y = 0
        EXPECT_EQ(bulletSpy->events, c.halfway);
        Steps(30); // y = -3
        EXPECT_EQ(bulletSpy->events, c.after);
        EXPECT_EQ(floorSpy->events.size(), c.after.size());
        EXPECT_NEAR(bullet->position().y, -3.0f, 1e-3);
    }
}

TEST_F(PhysicsContactTest, DestroyingTheOtherObjectInEnterLeavesItWithoutACall) {
    for (bool trigger : {true, false}) {
        SCOPED_TRACE(trigger);
        engine::Loop::Reset();
        engine::BoxCollider2D* floor = MakeBox("floor", {0, 0}, {4, 1}, trigger);
        engine::Rigidbody2D* ball = MakeBall("ball", {0, 2});
        // These refs turn false when their object is destroyed, which lets the test see who is
        // gone without touching a dead pointer.
        engine::Ref<GameObject> floorObject(floor->gameObject());
        engine::Ref<GameObject> ballObject(ball->gameObject());
        int calls = 0;
        // Whichever side hears first destroys the other, which must then hear nothing.
        for (ContactSpy* spy : {SpyOn(floor), SpyOn(ball)}) {
            // Both hooks are set because a trigger floor reports an enter and a solid one a
            // collision.
            spy->onEnter = [&calls](Collider2D* other) {
                ++calls;
                engine::Destroy(other->gameObject());
            };
            spy->onCollide = [&calls](const Collision2D& c) {
                ++calls;
                engine::Destroy(c.gameObject());
            };
        }
        Steps(60);
        EXPECT_EQ(calls, 1);
        EXPECT_NE(static_cast<bool>(floorObject), static_cast<bool>(ballObject));
    }
}

TEST_F(PhysicsContactTest, SwitchingTheBodyOffInsideATriggerEndsThePair) {
    struct Case {
        const char* what;
        // Runs between two steps while the pair is open; zoneHears is what the zone records from
        // then on.
        std::function<void(engine::Rigidbody2D*, engine::BoxCollider2D*)> act;
        Events zoneHears;
    };
    const Case cases[] = {
        {"object deactivated",
         [](engine::Rigidbody2D* b, engine::BoxCollider2D*) { b->gameObject()->SetActive(false); },
         {"exit ball"}},
        {"collider disabled",
         [](engine::Rigidbody2D* b, engine::BoxCollider2D*) {
             b->GetComponent<Collider2D>()->set_enabled(false);
         },
         {"exit ball"}},
        {"body no longer simulated",
         [](engine::Rigidbody2D* b, engine::BoxCollider2D*) { b->set_simulated(false); },
         {"exit ball"}},
        {"trigger turned solid",
         [](engine::Rigidbody2D*, engine::BoxCollider2D* z) { z->set_isTrigger(false); },
         {"exit ball", "collide ball"}},
        {"pooled object reused in place",
         [](engine::Rigidbody2D* b, engine::BoxCollider2D*) {
             // Off and on with no step between: the pair must still end and begin again, not pass
             // as unchanged.
             b->gameObject()->SetActive(false);
             b->gameObject()->SetActive(true);
         },
         {"exit ball", "enter ball"}},
        {"object destroyed: nobody to name",
         [](engine::Rigidbody2D* b, engine::BoxCollider2D*) { engine::Destroy(b->gameObject()); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Loop::Reset();
        engine::BoxCollider2D* zone = MakeBox("zone", {0, 0}, {2, 2}, true);
        engine::Rigidbody2D* ball = MakeBall("ball", {0, 0}, 0.25f);
        // Without gravity the ball stays at the zone's centre, so nothing but the act can end the
        // pair.
        ball->set_gravityScale(0.0f);
        ContactSpy* zoneSpy = SpyOn(zone);
        Steps(1);
        ASSERT_EQ(zoneSpy->events, (Events{"enter ball"}));
        zoneSpy->events.clear();
        c.act(ball, zone);
        Steps(2);
        EXPECT_EQ(zoneSpy->events, c.zoneHears);
    }
}

TEST_F(PhysicsContactTest, DeactivatingTheOtherObjectInEnterEndsThePairInTheSameStep) {
    // A coin picked up: the player's hook switches the coin off, and the pair's exit follows.
    engine::BoxCollider2D* coin = MakeBox("coin", {0, 0}, {0.5f, 0.5f}, true);
    coin->gameObject()->set_tag("Collect");
    engine::Rigidbody2D* player = MakeBall("player", {0, 2}, 0.25f);
    ContactSpy* playerSpy = SpyOn(player);
    ContactSpy* coinSpy = SpyOn(coin);
    playerSpy->onEnter = [](Collider2D* other) {
        if (other->CompareTag("Collect")) {
            other->gameObject()->SetActive(false);
        }
    };
    // Stops at the first step that recorded anything, so enter and exit must both have come from
    // that one step.
    for (int frame = 0; frame < 100 && playerSpy->events.empty(); ++frame) {
        Steps(1);
    }
    EXPECT_EQ(playerSpy->events, (Events{"enter coin", "exit coin"}));
    // The coin may hear its own enter before the player's hook runs, or not; what is ruled out is
    // an exit on an object already inactive.
    EXPECT_EQ(std::count(coinSpy->events.begin(), coinSpy->events.end(), "exit player"), 0);
}

TEST_F(PhysicsContactTest, EventsAreDispatchedAfterTheStepWithTheWorldUnlocked) {
    MakeBox("floor", {0, 0}, {10, 1});
    engine::Rigidbody2D* ball = MakeBall("ball", {0, 3});
    ContactSpy* ballSpy = SpyOn(ball);
    engine::BoxCollider2D* spawned = nullptr;
    ballSpy->onCollide = [&](const Collision2D&) {
        EXPECT_FALSE(Physics2D::isLocked());
        engine::Vector3 shown = ball->transform()->position();
        // Exact equality: the body's pose has been copied to the transform before hooks run. The
        // parentheses keep the macro from splitting at the comma in the braces.
        EXPECT_EQ((Vector2{shown.x, shown.y}), ball->position());
        // Creating colliders from a hook is fine: the step is over.
        spawned = MakeBox("spawned", {5, 5}, {1, 1});
        EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), spawned);
    };
    Steps(100);
    EXPECT_EQ(ballSpy->events, (Events{"collide floor"}));
    EXPECT_NE(spawned, nullptr);
}

TEST_F(PhysicsContactTest, ResizingAColliderKeepsItsPairsAndFindsNewOnes) {
    // A shield whose scale is tweened must not leave and enter its pairs every step.
    engine::BoxCollider2D* zone = MakeBox("zone", {0, 0}, {1, 1}, true);
    engine::Rigidbody2D* inside = MakeBall("inside", {0, 0}, 0.25f);
    engine::Rigidbody2D* outside = MakeBall("outside", {2, 0}, 0.25f);
    for (engine::Rigidbody2D* b : {inside, outside}) {
        b->set_gravityScale(0.0f);
    }
    ContactSpy* zoneSpy = SpyOn(zone);
    Steps(1);
    ASSERT_EQ(zoneSpy->events, (Events{"enter inside"}));
    for (int frame = 1; frame <= 10; ++frame) {
        // The half width is s / 2 and the outer ball's near edge is at 1.75: frame 8 gives 1.7,
        // frame 9 gives 1.85 and the new pair.
        float s = 1.0f + 0.3f * static_cast<float>(frame);
        zone->transform()->set_localScale({s, s, 1});
        Steps(1);
    }
    // An exit or a second enter for the inner ball would mean the pair was rebuilt on a resize.
    EXPECT_EQ(zoneSpy->events, (Events{"enter inside", "enter outside"}));
}
