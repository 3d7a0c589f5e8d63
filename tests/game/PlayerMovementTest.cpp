// The character's body and view: the first tap with the shop blocker and its 0.25 s window,
// steering toward the pointer, fall caps by level band and the depth milestones.
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Text.h"
#include "fixtures/PlayerRunScene.h"

#include <string>

namespace {

using PlayerMovementTest = PlayerRunFixture;

TEST_F(PlayerMovementTest, FirstTapStartsTheRunOnlyOutsideTheBlockerAndWithoutTheShop) {
    struct Case {
        const char* name;
        bool onBlocker;
        bool openShop;
        bool starts;
    };
    const Case cases[] = {
        {"tap elsewhere", false, false, true},
        {"tap on the shop blocker", true, false, false},
        {"tap then the shop within 0.25 s", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ShowRun();
        const engine::Vector2 at = c.onBlocker
                                       ? Screen(PlayerRunScene::BlockerX, PlayerRunScene::BlockerY)
                                       : Screen(-2.0f, 0.0f);
        engine::InputScript::Tap(0, at);
        Step();
        EXPECT_EQ(player->WaitingForFirstInput(), c.onBlocker);
        Step(6); // 0.1 s: still inside the window
        EXPECT_EQ(world->GameState(), GameStateType::GameStart);
        if (c.openShop) {
            player->ToggleShop(true);
        }
        StepSeconds(0.25);
        EXPECT_EQ(world->GameState(),
                  c.starts ? GameStateType::GamePlaying : GameStateType::GameStart);
        EXPECT_EQ(player->WaitingForFirstInput(), !c.starts);
        if (c.starts) {
            EXPECT_GT(body->velocity().y, 0.0f) << "the hop off the platform";
        }
        TearDown();
    }
    SetUp();
}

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
        t->set_position({0.0f, 0.0f, 0.0f});
        HoldAt(c.distance);
        Step(1, dt);
        const float speed = t->position().x / static_cast<float>(dt);
        EXPECT_GE(speed, c.minSpeed);
        EXPECT_LE(speed, c.maxSpeed);
        EXPECT_EQ(player->Moving(), c.moving);
    }
}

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
    EXPECT_NEAR(later, 2.0f, 0.3f);
}

TEST_F(PlayerMovementTest, FallCapFollowsTheLevelBand) {
    struct Case {
        int32_t level;
        float cap;
    };
    const Case cases[] = {{1, -9.0f}, {9, -9.0f}, {10, -10.0f}, {74, -10.0f}, {75, -11.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        SetUp();
        Record().CurrentLevel = c.level;
        StartHolding();
        EXPECT_FLOAT_EQ(player->MaxDownwardSpeed(), c.cap);
        HoverFor(1.5);
        EXPECT_LE(body->velocity().y, c.cap);
        EXPECT_GT(body->velocity().y, c.cap - 0.41f) << "no faster than one step past the cap";
        TearDown();
    }
    SetUp();
}

TEST_F(PlayerMovementTest, MilestonesPayTwentyFiveAtTheStartBelowZeroAndEveryFiftyUnits) {
    StartHolding();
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
        HoverFor(1.0 / 60.0, c.y);
        EXPECT_EQ(Record().Score - base, c.paid);
    }
    EXPECT_EQ(engine::ObjectStore::Find("Depth")->GetComponent<engine::Text>()->text(), "200m")
        << "the label shows the lowest point";
}

} // namespace
