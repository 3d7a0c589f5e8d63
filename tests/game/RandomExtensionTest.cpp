// Chance rolls and weighted picks driven by scripted unit rolls; "no roll drawn" is checked by
// rolls left in the script.
#include "game/level/RandomExtension.h"

#include "engine/core/EnumNames.h"
#include "engine/core/Random.h"
#include "fixtures/EngineFixture.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

using engine::Random;

// The script of rolls is static and outlives a test. It is cleared before and after each one so
// that unused rolls cannot feed the next.
class RandomExtensionTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Random::ClearScript();
    }
    void TearDown() override {
        Random::ClearScript();
        EngineFixture::TearDown();
    }
};

// The numeric values have gaps and do not follow the declaration order. A pick that cast an index
// to Suit, or that sorted by value, would therefore give a different result.
enum class Suit : int32_t { Clubs = 3, Diamonds = 0, Hearts = 7 };

} // namespace

DEEPSHOT_ENUM_NAMES(Suit, {Suit::Clubs, "Clubs"}, {Suit::Diamonds, "Diamonds"},
                    {Suit::Hearts, "Hearts"});

// The rule is roll <= chance, but a chance of zero or less is settled before rolling. Otherwise
// chance 0 with roll 0 would come out true. Such cases leave their one scripted roll unused, hence
// rollsLeft 1.
TEST_F(RandomExtensionTest, WeightedBoolIsTrueUpToTheChanceAndDrawsNothingAtZeroOrLess) {
    struct Case {
        float chance;
        float roll;
        bool expected;
        size_t rollsLeft;
    };
    const Case cases[] = {
        {0.0f, 0.0f, false, 1},  {-0.5f, 0.0f, false, 1}, {1.0f, 1.0f, true, 0},
        {2.0f, 1.0f, true, 0},   {0.3f, 0.3f, true, 0},   {0.3f, 0.31f, false, 0},
        {0.001f, 0.0f, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chance " << c.chance << " roll " << c.roll);
        // The cases that draw nothing leave a roll behind, which would otherwise be used by the
        // next case.
        Random::ClearScript();
        Random::Script({c.roll});
        EXPECT_EQ(RandomExtension::WeightedBool(c.chance), c.expected);
        EXPECT_EQ(Random::scriptedRemaining(), c.rollsLeft);
    }
}

// Segments include their upper end. The quarters end at 0.25, 0.5 and 1, so 0.25 still picks index
// 0 and 0.26 picks index 1. The half-filled list ends at 0.5, so a roll of 0.75 lands in no
// segment and gives 0.
TEST_F(RandomExtensionTest, SingleRollWalksConsecutiveSegmentsAndFallsBackToZero) {
    const float quarters[] = {0.25f, 0.25f, 0.5f};
    const std::vector<float> halfFilled = {0.25f, 0.25f};
    struct Case {
        // A span does not own its numbers, so the arrays it views are declared ahead of the cases
        // and outlive them.
        std::span<const float> weights;
        float roll;
        int expected;
    };
    const Case cases[] = {
        {quarters, 0.0f, 0},   {quarters, 0.25f, 0},   {quarters, 0.26f, 1},
        {quarters, 0.5f, 1},   {quarters, 0.51f, 2},   {quarters, 1.0f, 2},
        {halfFilled, 0.5f, 1}, {halfFilled, 0.75f, 0}, {{}, 0.4f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weights.size() << " weights, roll " << c.roll);
        Random::Script({c.roll});
        EXPECT_EQ(RandomExtension::WeightedFloatsSingleRoll(c.weights), c.expected);
        EXPECT_EQ(Random::scriptedRemaining(), 0u);
    }
}

// Each positive weight gets its own roll, starting from the last index, and wins if the roll is at
// most the weight. For {0, 0.3, -1} index 2 is skipped, index 1 loses with 0.9 and index 0 is
// skipped, so the result is the fallback 0 with the 0.1 still unused.
TEST_F(RandomExtensionTest, MultipleRollsTryFromTheLastEntryAndSkipNonPositiveOnes) {
    struct Case {
        std::vector<float> weights;
        std::vector<float> rolls;
        int expected;
        size_t rollsLeft;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.5f}, 0, 1},
        {{0.5f, 1.0f}, {1.0f, 0.0f}, 1, 1},
        // Later entries win first: index 2 takes it even though index 1 would also have won.
        {{0.5f, 0.5f, 0.5f}, {0.5f, 0.0f}, 2, 1},
        {{0.5f, 0.5f, 0.5f}, {0.6f, 0.4f, 0.0f}, 1, 1},
        // Nobody wins: index 0 is the fallback, after its own roll was drawn.
        {{0.2f, 0.2f}, {0.9f, 0.9f}, 0, 0},
        {{0.0f, 0.3f, -1.0f}, {0.9f, 0.1f}, 0, 1},
        {{}, {0.1f}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weights.size() << " weights, expected " << c.expected);
        Random::ClearScript();
        for (float roll : c.rolls) {
            // Each call adds to the end of the script, so the rolls are drawn in the order listed.
            Random::Script({roll});
        }
        EXPECT_EQ(RandomExtension::WeightedFloatsMultipleRolls(c.weights), c.expected);
        EXPECT_EQ(Random::scriptedRemaining(), c.rollsLeft);
    }
}

// For {2, 6, 2} the sum is 10. Roll 0.2 becomes 2 and is covered by the first weight, 0.21 becomes
// 2.1 and needs the running sum 8 at index 1, and 1.0 becomes 10 and reaches index 2. A roll of 0
// stops at index 0 even if its weight is 0. Empty and all-zero lists still use up their roll.
TEST_F(RandomExtensionTest, RouletteScalesTheRollBySumAndStopsAtTheFirstCoveringWeight) {
    struct Case {
        std::vector<float> weights;
        float roll;
        int expected;
    };
    const Case cases[] = {
        {{}, 0.7f, 0},
        {{0.0f, 0.0f, 0.0f}, 0.7f, 0},
        {{0.0f, 5.0f}, 0.0f, 0},
        {{0.0f, 5.0f}, 0.01f, 1},
        {{2.0f, 6.0f, 2.0f}, 0.2f, 0},
        {{2.0f, 6.0f, 2.0f}, 0.21f, 1},
        {{2.0f, 6.0f, 2.0f}, 0.8f, 1},
        {{2.0f, 6.0f, 2.0f}, 1.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weights.size() << " weights, roll " << c.roll);
        Random::Script({c.roll});
        EXPECT_EQ(RandomExtension::FitnessProportionateSelection(c.weights), c.expected);
        EXPECT_EQ(Random::scriptedRemaining(), 0u);
    }
}

// The candidates are tried in the order 2, 1, 0, and one is taken when its roll is strictly above
// alpha. With alpha 0.5 the roll 0.5 passes over index 2 and 0.51 takes index 1. If no roll is
// high enough, as in the last case, the result is 0.
TEST_F(RandomExtensionTest, TournamentTakesTheHighestWeightFirstAndLaterIndexOnTies) {
    const std::vector<float> weights = {1.0f, 3.0f, 3.0f};
    struct Case {
        float alpha;
        std::vector<float> rolls;
        int expected;
        size_t rollsLeft;
    };
    const Case cases[] = {
        {0.0f, {0.01f, 0.9f}, 2, 1},
        {1.0f, {1.0f, 1.0f, 1.0f}, 0, 0},
        {-0.1f, {0.0f}, 2, 0},
        // Passing over the first tied candidate lands on the earlier index of the tie.
        {0.5f, {0.5f, 0.51f}, 1, 0},
        {0.5f, {0.2f, 0.3f, 0.9f}, 0, 0},
        {0.5f, {0.2f, 0.3f, 0.4f}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << ", expected " << c.expected);
        Random::ClearScript();
        for (float roll : c.rolls) {
            Random::Script({roll});
        }
        EXPECT_EQ(RandomExtension::RoundRobinTournamentSelection(weights, c.alpha), c.expected);
        EXPECT_EQ(Random::scriptedRemaining(), c.rollsLeft);
    }
}

TEST_F(RandomExtensionTest, TournamentOverNothingYieldsZeroWithoutARoll) {
    // A roll of 0.9 would beat the alpha of 0.5, so finding it unused shows that nothing was
    // drawn.
    Random::Script({0.9f});
    EXPECT_EQ(RandomExtension::RoundRobinTournamentSelection({}, 0.5f), 0);
    EXPECT_EQ(Random::scriptedRemaining(), 1u);
}

TEST_F(RandomExtensionTest, WeightedPicksReadFixedArraysAndListsAlike) {
    const std::array<float, 3> fixed = {0.25f, 0.25f, 0.5f};
    const std::vector<float> list(fixed.begin(), fixed.end());
    for (float roll : {0.1f, 0.3f, 0.9f}) {
        // Two equal rolls, one for each of the two calls being compared.
        Random::Script({roll, roll});
        EXPECT_EQ(RandomExtension::WeightedFloatsSingleRoll(fixed),
                  RandomExtension::WeightedFloatsSingleRoll(list));
        Random::Script({roll, roll});
        EXPECT_EQ(RandomExtension::FitnessProportionateSelection(fixed),
                  RandomExtension::FitnessProportionateSelection(list));
    }
}

TEST_F(RandomExtensionTest, UniformEnumPicksDeclaredValuesInDeclarationOrder) {
    const Suit declared[] = {Suit::Clubs, Suit::Diamonds, Suit::Hearts};
    for (int i = 0; i < 3; ++i) {
        Random::Script({Random::UnitForIndex(i, 3)});
        EXPECT_EQ(RandomExtension::UniformDistributionEnum<Suit>(), declared[i]);
    }
    // The top end of the unit range has to map to the last value, not to an index one past it.
    Random::Script({1.0f});
    EXPECT_EQ(RandomExtension::UniformDistributionEnum<Suit>(), Suit::Hearts);
}
