// The character's body and view: the first tap with the shop blocker and its 0.25 s window,
// steering toward the pointer (and by keyboard), fall caps by level band, the depth milestones,
// the coins flying to the counter and the animation states the character shows.
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "fixtures/PlayerRunScene.h"

#include <string>

namespace {

using PlayerMovementTest = PlayerRunFixture;

// A tap outside the blocker does not start the run at once. It is accepted first and the run
// begins 0.25 s later, unless the shop opens in between; a tap on the blocker is ignored.
TEST_F(PlayerMovementTest, FirstTapStartsTheRunOnlyOutsideTheBlockerAndWithoutTheShop) {
    struct Case {
        const char* name;
        bool onBlocker;
        bool openShop;
        bool cameraMoved;
        bool starts;
    };
    const Case cases[] = {
        {"tap elsewhere", false, false, false, true},
        {"tap on the shop button", true, false, false, false},
        {"tap on the shop button with the camera moved", true, false, true, false},
        {"tap then the shop within 0.25 s", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ShowRun();
        // A later run's start shows the shop button (the first run after launch hides it).
        world->ToggleRoomDetails(false);
        if (c.cameraMoved) {
            // The blocker lives in the world and must follow the camera to stay under the button.
            engine::Transform* camera = engine::Camera::main()->transform();
            camera->set_position(camera->position() + engine::Vector3{0.0f, 3.7f, 0.0f});
            Step();
        }
        // Worked out after the camera has moved, so the tap lands where the button is on the
        // screen now.
        const engine::Vector2 at = c.onBlocker ? ScreenCentre("ShopButton") : Screen(-2.0f, 0.0f);
        engine::InputScript::Tap(0, at);
        Step();
        // The flag drops as soon as a tap is accepted, well before the run starts. In the shop
        // case it is false here and true again at the end, since opening the shop takes the tap
        // back.
        EXPECT_EQ(player->WaitingForFirstInput(), c.onBlocker);
        Step(6); // 0.1 s: still inside the window
        EXPECT_EQ(world->GameState(), GameStateType::GameStart);
        if (c.openShop) {
            player->ToggleShop(true);
        }
        // Together with the seven steps above this makes about 0.37 s, safely past the window of
        // 0.25 s.
        StepSeconds(0.25);
        EXPECT_EQ(world->GameState(),
                  c.starts ? GameStateType::GamePlaying : GameStateType::GameStart);
        EXPECT_EQ(player->WaitingForFirstInput(), !c.starts);
        if (c.starts) {
            EXPECT_GT(body->velocity().y, 0.0f) << "the hop off the platform";
        }
        TearDown();
    }
    // The last case has taken its fixture down, and googletest will call TearDown once more.
    SetUp();
}

// The speed is 4 per unit of distance: 2 units give 8 and 4 units give 16. At 5 units it would be
// 20, but the clamp brings it below 4, so a farther pointer can mean a slower walk.
TEST_F(PlayerMovementTest, SteeringSpeedFollowsThePointerDistanceUpToTheClamp) {
    struct Case {
        float distance;
        float minSpeed;
        float maxSpeed;
        bool moving;
    };
    const Case cases[] = {
        {0.2f, 0.0f, 0.0f, false}, // dead zone
        {-2.0f, -8.01f, -7.99f, true}, {2.0f, 7.99f, 8.01f, true}, {4.0f, 15.99f, 16.01f, true},
        {5.0f, 0.5f, 3.99f, true}, // clamped: the depth to the camera plane shortens it
    };
    StartHolding();
    const double dt = 1.0 / 60.0;
    for (const Case& c : cases) {
        SCOPED_TRACE("pointer " + std::to_string(c.distance) + " units to the side");
        engine::Transform* t = player->transform();
        // Back to the origin, so that the pointer's x is also its distance from the character.
        t->set_position({0.0f, 0.0f, 0.0f});
        HoldAt(c.distance);
        // A single step, because the speed falls as the character closes in. At 2 units it moves 8
        // / 60, about 0.13, and dividing by the step length gives 8 again.
        Step(1, dt);
        const float speed = t->position().x / static_cast<float>(dt);
        EXPECT_GE(speed, c.minSpeed);
        EXPECT_LE(speed, c.maxSpeed);
        EXPECT_EQ(player->Moving(), c.moving);
    }
}

// The last pointer x stays the target after the finger is lifted.
TEST_F(PlayerMovementTest, LiftedPointerKeepsTheCharacterWalkingToItsLastX) {
    StartHolding();
    player->transform()->set_position({0.0f, 0.0f, 0.0f});
    HoldAt(2.0f);
    Step();
    Release();
    Step();
    const float lifted = player->transform()->position().x;
    StepSeconds(1.0);
    const float later = player->transform()->position().x;
    EXPECT_GT(later, lifted + 0.5f);
    // The character slows down as it nears the target and stops inside the dead zone, which
    // reaches at least 0.2 units, so it need not arrive at exactly 2.
    EXPECT_NEAR(later, 2.0f, 0.3f);
}

// The cases sit on the edges of the bands: -9 up to level 9, -10 from 10 to 74, and -11 at 75.
TEST_F(PlayerMovementTest, FallCapFollowsTheLevelBand) {
    struct Case {
        int32_t level;
        float cap;
    };
    const Case cases[] = {{1, -9.0f}, {9, -9.0f}, {10, -10.0f}, {74, -10.0f}, {75, -11.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        SetUp();
        // The level is set before the run starts, so that the run begins with its cap.
        Record().CurrentLevel = c.level;
        StartHolding();
        EXPECT_FLOAT_EQ(player->MaxDownwardSpeed(), c.cap);
        // Gives the fall speed time to build up to the cap.
        HoverFor(1.5);
        EXPECT_LE(body->velocity().y, c.cap);
        // Gravity can add one step's worth beyond the cap before the speed is cut again, so at
        // level 10 anything between -10.41 and -10 passes.
        EXPECT_GT(body->velocity().y, c.cap - 0.41f) << "no faster than one step past the cap";
        TearDown();
    }
    SetUp();
}

// At most one milestone is paid in a frame. The jump to -200 passes both 100 and 150, so the first
// frame there brings the total to 100 and the second to 125. Going back up to -100 pays nothing.
TEST_F(PlayerMovementTest, MilestonesPayTwentyFiveAtTheStartBelowZeroAndEveryFiftyUnits) {
    StartHolding();
    // Taking the first payment off makes the expected totals count from the start of the run.
    const int32_t base = Record().Score - 25; // the first frame of play paid the first one
    struct Case {
        float y;
        int32_t paid;
    };
    const Case cases[] = {
        {-1.0f, 50}, {-45.0f, 50}, {-55.0f, 75}, {-200.0f, 100}, {-200.0f, 125}, {-100.0f, 125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.y));
        // One frame at each height. A longer stay at -200 would pay more than one milestone within
        // a case.
        HoverFor(1.0 / 60.0, c.y);
        EXPECT_EQ(Record().Score - base, c.paid);
    }
    EXPECT_EQ(engine::ObjectStore::Find("Depth")->GetComponent<engine::Text>()->text(), "200m")
        << "the label shows the lowest point";
}

TEST_F(PlayerMovementTest, KeyboardMovesThePointerTargetAndSpaceIsTheFinger) {
    // StartHolding would press the pointer itself, so the run is just shown here and space has to
    // do the tapping.
    ShowRun();
    engine::InputScript::PressKey(engine::KeyCode::Space);
    // Longer than the 0.25 s that pass between the first tap and the start of the run.
    StepSeconds(0.3);
    ASSERT_EQ(world->GameState(), GameStateType::GamePlaying) << "space is the first tap";
    struct Case {
        engine::KeyCode key;
        float speed; // 2 units to the side at 4 per unit of distance
    };
    const double dt = 1.0 / 60.0;
    // The left arrow has to stay last, because the check after the loop expects the target it
    // leaves behind at -2.
    for (const Case c : {Case{engine::KeyCode::RightArrow, 8.0f}, Case{engine::KeyCode::A, -8.0f},
                         Case{engine::KeyCode::D, 8.0f}, Case{engine::KeyCode::LeftArrow, -8.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.key));
        engine::InputScript::PressKey(c.key);
        engine::Transform* t = player->transform();
        // From the origin the target is 2 units away, which at 4 per unit gives the expected speed
        // of 8.
        t->set_position({0.0f, 0.0f, 0.0f});
        Step(1, dt);
        EXPECT_NEAR(t->position().x / static_cast<float>(dt), c.speed, 0.01f);
        engine::InputScript::ReleaseKey(c.key);
        // A step with no key down, so that the release is taken in before the next key is pressed.
        Step(1, dt);
    }
    // Let go of the arrow: the target stays where it last was, 2 units left of where it began.
    player->transform()->set_position({0.0f, 0.0f, 0.0f});
    StepSeconds(1.5);
    EXPECT_NEAR(player->transform()->position().x, -2.0f, 0.3f);
    EXPECT_EQ(player->ShotsRemaining(), 4) << "no shot while space is held";
    engine::InputScript::ReleaseKey(engine::KeyCode::Space);
    Step();
    EXPECT_EQ(player->ShotsRemaining(), 3) << "releasing space fires";
}

// The coin is credited when its flight ends, or at once if the run ends first. Both ways must add
// exactly one.
TEST_F(PlayerMovementTest, PickedCoinFliesFromTheCharacterToTheCounterAndIsCreditedOnce) {
    struct Case {
        const char* name;
        bool runEndsInFlight;
    };
    for (const Case c : {Case{"arrives", false}, Case{"run ends mid-flight", true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        StartHolding();
        HoverFor(0.1);
        const int32_t coins = Record().Coin;
        engine::GameObject* roomCoin = engine::GameObject::Create("RoomCoin");
        // The tag and the trigger collider make this plain object something the character can pick
        // up.
        roomCoin->set_tag("Collect");
        roomCoin->transform()->set_position(player->transform()->position());
        roomCoin->AddComponent<engine::CircleCollider2D>()->set_isTrigger(true);
        // Stored before stepping, because the character may move on while the flight has to begin
        // at the place of the pick-up.
        const engine::Vector3 pickedAt = player->transform()->position();
        // Stops the body, so that it does not leave the coin before the physics step that reports
        // the contact.
        body->set_velocity({0.0f, 0.0f});
        for (int i = 0; i < 3 && roomCoin->activeSelf(); ++i) {
            Step(); // the contact comes with the next physics step
        }
        EXPECT_FALSE(roomCoin->activeSelf());
        engine::Transform* holder = engine::ObjectStore::Find("Coins")->transform();
        ASSERT_EQ(holder->childCount(), 1);
        const engine::Transform* coin = holder->GetChild(0);
        // World to screen by the main camera, then onto the canvas.
        const engine::Vector3 start = engine::Canvas::ScreenToWorldPoint(
            engine::Camera::main()->WorldToScreenPoint(pickedAt));
        const float toHolder = (holder->position() - start).magnitude();
        // The coin may already have flown for a frame or so, hence a tenth of the way is allowed
        // and not an exact match.
        EXPECT_LT((coin->position() - start).magnitude(), 0.1f * toHolder) << "starts there";
        // Keeps the check above meaningful: if start and counter were close together, being near
        // the start would prove little.
        EXPECT_GT(toHolder, 100.0f);
        EXPECT_EQ(Record().Coin, coins) << "not credited before it arrives";
        if (c.runEndsInFlight) {
            // Ending the run pays for the coin still in the air, without waiting for it to arrive.
            player->SetGameState(GameStateType::GameNotPlaying);
            EXPECT_EQ(Record().Coin, coins + 1);
        } else {
            HoverFor(3.0);
            EXPECT_EQ(Record().Coin, coins + 1);
            EXPECT_EQ(holder->childCount(), 0) << "back in its pool";
        }
        // One more second gives a second credit the chance to show up, such as from a flight that
        // goes on after the run has ended.
        HoverFor(1.0);
        EXPECT_EQ(Record().Coin, coins + 1);
        TearDown();
    }
    SetUp();
}

// Walks through the states in one run. The order matters: the hop gives Fall, the landing Idle, a
// pointer to the side Walk, and the hit comes last because Hurt shows in place of walking.
TEST_F(PlayerMovementTest, AnimatorShowsIdleFallWalkAndHurtAndTheSpriteFacesTheWalk) {
    engine::Transform* sprite = player->transform()->Find("Sprite");
    const engine::Animator* animator = sprite->gameObject()->GetComponent<engine::Animator>();
    const engine::SpriteRenderer* renderer =
        sprite->gameObject()->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(animator, nullptr);
    // Checks the state and the picture together. rfind with position 0 matches only at the start
    // of the name, so any frame of the animation passes.
    auto shows = [&](const char* state, const char* frames) {
        EXPECT_EQ(animator->currentStateName(), state);
        EXPECT_EQ(renderer->sprite()->name.rfind(frames, 0), 0u) << renderer->sprite()->name;
    };
    ShowRun();
    shows("Idle", "PlayerIdle");
    StartHolding();
    Step(3);
    shows("Fall", "PlayerFall"); // the hop off the platform
    for (int i = 0; i < 300 && !player->OnGround(); ++i) {
        Step();
    }
    // Leaves the animator time to go from Fall to Idle after the landing.
    Step(2);
    shows("Idle", "PlayerIdle");
    // 2 units from where the character stands now, well outside the dead zone, so it starts to
    // walk.
    HoldAt(player->transform()->position().x - 2.0f);
    Step();
    shows("Walk", "PlayerWalk");
    // The turn is made by mirroring the Sprite child, so its x scale is the thing to check.
    EXPECT_EQ(sprite->localScale().x, -1.0f) << "facing left";
    HoldAt(player->transform()->position().x + 2.0f);
    Step();
    EXPECT_EQ(sprite->localScale().x, 1.0f) << "facing right";
    player->TakeDamage(1);
    Step();
    shows("Hurt", "PlayerHurt");
    // Just over the hurt second, after which both the state and the flag behind it must be gone.
    StepSeconds(1.05);
    EXPECT_NE(animator->currentStateName(), "Hurt");
    EXPECT_FALSE(animator->GetBool("Hurt"));
}

} // namespace
