// The coin and score counters, run through one set of cases each: the value at start, counting
// at once and over time, restarting from what is shown, holding while paused, and hiding.
#include "game/ui/UIViewCoin.h"
#include "game/ui/UIViewScore.h"

#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Text.h"
#include "fixtures/EngineFixture.h"
#include "game/save/SaveGameController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// Runs the same tests on two counters that differ in view class, label field, record value and
// update method. This struct and the next hide those differences behind equal names, and the
// fixture template uses only these names. A test boots a scene with a start value, changes the
// record through the fixture, steps frames and reads the label. Another counter needs a struct
// with the same names and an entry in the type list.
struct CoinCounter {
    using View = UIViewCoin;
    static constexpr const char* Type = "UIViewCoin";
    static constexpr const char* LabelField = "_coinText";
    static int32_t& Value(SaveGameData& data) { return data.Coin; }
    static void Update(View* view, float duration) { view->UpdateCoinText(duration); }
};

struct ScoreCounter {
    using View = UIViewScore;
    static constexpr const char* Type = "UIViewScore";
    static constexpr const char* LabelField = "_scoreText";
    static int32_t& Value(SaveGameData& data) { return data.Score; }
    static void Update(View* view, float duration) { view->UpdateScoreText(duration); }
};

// Boot must come first in a test, since it sets the label and view pointers used by the rest.
template <class Counter> class UIViewCounterTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Fixes the thousands separator, so "12,345" does not depend on the machine's locale;
        // Shown() strips this same character.
        engine::Device::OverrideGroupingSeparator(",");
    }

    // The save controller, then a counter with its label, as the scene places them; the record
    // holds `start` before the counter's first frame.
    void Boot(int32_t start) {
        Json scene = {
            {"objects",
             {{{"name", "SaveGameController"}, {"components", {{{"type", "SaveGameController"}}}}},
              {{"name", "Counter"},
               {"rect", true},
               {"components",
                {{{"type", "Text"}},
                 {{"type", Counter::Type}, {Counter::LabelField, "Counter"}}}}}}}};
        // Roots come back in the order of the scene list, so index 1 is the counter and index 0
        // the save controller.
        auto roots = engine::SceneFile::Build(scene, "Game.json");
        Counter::Value(Record()) = start;
        label = roots[1]->GetComponent<engine::Text>();
        view = roots[1]->GetComponent<typename Counter::View>();
        Step(1);
    }
    static SaveGameData& Record() { return SaveGameController::Instance()->SaveGameData(); }
    // The record takes `value`, then the counter is told, as the game controller does it.
    void Change(int32_t value, float duration) {
        // The update call is given only a duration, so the new target has to be in the record
        // before it.
        Counter::Value(Record()) = value;
        Counter::Update(view, duration);
    }
    int32_t Shown() const {
        // Turns "12,345" into 12345. std::stoi throws if the label holds no number.
        std::string digits = label->text();
        std::erase(digits, ',');
        return std::stoi(digits);
    }

    engine::Text* label = nullptr;
    typename Counter::View* view = nullptr;
};

using Counters = ::testing::Types<CoinCounter, ScoreCounter>;
TYPED_TEST_SUITE(UIViewCounterTest, Counters);

TYPED_TEST(UIViewCounterTest, ShowsTheRecordBeforeTheFirstFrameAndAZeroDurationAtOnce) {
    // Members are reached through this-> because the base class depends on the template parameter,
    // so a bare name would not be looked up there.
    this->Boot(12345);
    EXPECT_EQ(this->label->text(), "12,345");

    this->Change(7, 0.0f);
    EXPECT_EQ(this->label->text(), "7");
    // A negative duration acts like zero: the value is shown with no frame in between.
    this->Change(-3, -1.0f);
    EXPECT_EQ(this->label->text(), "-3");
}

TYPED_TEST(UIViewCounterTest, CountingDownOverOneSecondDecreasesAndEndsOnZero) {
    this->Boot(1000);
    this->Change(0, 1.0f);
    std::vector<int32_t> shown = {this->Shown()};
    // One second is 60 frames, with five to spare. Entry 0 is taken before a frame runs, so
    // shown[n] is the value after n frames.
    for (int frame = 0; frame < 65; ++frame) {
        this->Step(1);
        shown.push_back(this->Shown());
    }
    EXPECT_EQ(shown.front(), 1000);
    // Read backwards the values must not fall, which means the count never rises; equal neighbours
    // are allowed.
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
    EXPECT_GT(shown[30], 0);
    EXPECT_LT(shown[30], 1000);
    EXPECT_EQ(shown.back(), 0);
    // Only the end of the count shows the target itself.
    EXPECT_GT(shown[59], 0);
}

TYPED_TEST(UIViewCounterTest, UpdateHalfWayCountsOnFromTheValueShown) {
    this->Boot(0);
    this->Change(1000, 1.0f);
    this->Step(30);
    const int32_t halfWay = this->Shown();
    ASSERT_GT(halfWay, 400);
    ASSERT_LT(halfWay, 600);

    this->Change(2000, 1.0f);
    // The new count must start at the number on screen, neither jumping to the old target of 1000
    // nor falling back to 0.
    EXPECT_EQ(this->Shown(), halfWay);
    this->Step(1);
    EXPECT_GT(this->Shown(), halfWay);
    // At an even pace one frame of the new count adds about (2000 - 500) / 60 = 25, well under
    // 100.
    EXPECT_LT(this->Shown(), halfWay + 100);
    this->Step(61);
    EXPECT_EQ(this->label->text(), "2,000");
}

TYPED_TEST(UIViewCounterTest, CountHoldsWhileTheGameIsPaused) {
    this->Boot(0);
    engine::Time::set_timeScale(0.0f);
    this->Change(500, 0.5f);
    // Sixty frames is twice the count's half second, so a count on unscaled time would have
    // finished.
    this->Step(60);
    EXPECT_EQ(this->label->text(), "0");

    engine::Time::set_timeScale(1.0f);
    this->Step(15);
    EXPECT_GT(this->Shown(), 0);
    EXPECT_LT(this->Shown(), 500);
    // 15 + 16 = 31 frames, one more than the half second takes.
    this->Step(16);
    EXPECT_EQ(this->label->text(), "500");
}

TYPED_TEST(UIViewCounterTest, HiddenCounterEndsOnTheNewValue) {
    this->Boot(0);
    this->Change(800, 1.0f);
    this->Step(10);
    this->view->gameObject()->SetActive(false);
    EXPECT_EQ(this->label->text(), "800");

    // A hidden counter gets its value at once in spite of the one-second duration.
    this->Change(900, 1.0f);
    EXPECT_EQ(this->label->text(), "900");
    this->view->gameObject()->SetActive(true);
    // Two frames after showing it again, no count left from before may move the label.
    this->Step(2);
    EXPECT_EQ(this->label->text(), "900");
}

} // namespace
