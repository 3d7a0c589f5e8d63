// List helpers: front insertion and moves, removal at the end, random picks driven by scripted
// index rolls, and sorting.
#include "game/level/ListExtension.h"

#include "engine/core/Random.h"
#include "fixtures/EngineFixture.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Random;

// The scripted rolls are static state shared by all tests. They are cleared on both sides because
// a test may end with rolls still queued, as the empty-list test does on purpose.
class ListExtensionTest : public EngineFixture {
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

} // namespace

TEST_F(ListExtensionTest, AddToFrontAndRemoveAtEndKeepARecentFirstList) {
    std::vector<int> scores = {20, 10};
    ListExtension::AddToFront(scores, 30);
    EXPECT_EQ(scores, (std::vector<int>{30, 20, 10}));
    ListExtension::RemoveAtEnd(scores);
    EXPECT_EQ(scores, (std::vector<int>{30, 20}));

    std::vector<int> empty;
    // pop_back on an empty vector is undefined, so the helper has to treat this case as nothing to
    // do.
    ListExtension::RemoveAtEnd(empty);
    EXPECT_TRUE(empty.empty());
}

TEST_F(ListExtensionTest, MoveItemAtIndexToFrontOnlyMovesIndicesInsideTheListPastZero) {
    struct Case {
        int index;
        std::vector<char> expected;
    };
    // The moved item goes to the front and the others keep their order: index 3 turns a b c d into
    // d a b c. Index 4 equals the size, so it is already outside, and like 0 and -1 it leaves the
    // list as it was.
    const Case cases[] = {
        {1, {'b', 'a', 'c', 'd'}},  {3, {'d', 'a', 'b', 'c'}}, {2, {'c', 'a', 'b', 'd'}},
        {0, {'a', 'b', 'c', 'd'}},  {4, {'a', 'b', 'c', 'd'}}, {-1, {'a', 'b', 'c', 'd'}},
        {99, {'a', 'b', 'c', 'd'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        std::vector<char> list = {'a', 'b', 'c', 'd'};
        ListExtension::MoveItemAtIndexToFront(list, c.index);
        EXPECT_EQ(list, c.expected);
    }
}

TEST_F(ListExtensionTest, RandomPicksOnAnEmptyListYieldTheDefaultWithoutARoll) {
    // This roll is here to be left alone. It is still queued at the end, which shows that none of
    // the calls drew one.
    Random::Script({0.5f});
    std::vector<std::string> names;
    EXPECT_EQ(ListExtension::GetRandomItem(names), "");
    EXPECT_EQ(ListExtension::GetAndRemoveRandomItem(names), "");
    // The 0 is the default int, the same value as a real first index, so a caller has to check for
    // an empty list beforehand.
    EXPECT_EQ(ListExtension::GetIndexOfRemovedRandomItem(names), 0);
    // The replacement is not added either; the list is still empty afterwards.
    EXPECT_EQ(ListExtension::GetAndReplaceRandomItem(names, std::string("x")), "");
    EXPECT_TRUE(names.empty());

    std::vector<std::shared_ptr<int>> refs;
    EXPECT_EQ(ListExtension::GetRandomItem(refs), nullptr);
    EXPECT_EQ(Random::scriptedRemaining(), 1u);
}

TEST_F(ListExtensionTest, RandomPicksTakeTheElementAtTheIndexRoll) {
    const std::vector<int> original = {10, 20, 30, 40};

    Random::Script({Random::UnitForIndex(2, 4)});
    EXPECT_EQ(ListExtension::GetRandomItem(original), 30);

    // The steps below share this list, which shrinks from four to three to two. The count given to
    // UnitForIndex has to match the size at that moment, or the roll may land on another element.
    std::vector<int> list = original;
    Random::Script({Random::UnitForIndex(1, 4)});
    EXPECT_EQ(ListExtension::GetAndRemoveRandomItem(list), 20);
    EXPECT_EQ(list, (std::vector<int>{10, 30, 40}));

    Random::Script({Random::UnitForIndex(2, 3)});
    // Returns the position and not the value: index 2 of {10, 30, 40}, where 40 was.
    EXPECT_EQ(ListExtension::GetIndexOfRemovedRandomItem(list), 2);
    EXPECT_EQ(list, (std::vector<int>{10, 30}));

    // A roll of 1 (upper end included) still lands on the last element.
    Random::Script({1.0f});
    EXPECT_EQ(ListExtension::GetAndReplaceRandomItem(list, 99), 30);
    EXPECT_EQ(list, (std::vector<int>{10, 99}));
    EXPECT_EQ(Random::scriptedRemaining(), 0u);
}

TEST_F(ListExtensionTest, GetAndReplaceOnOneElementAlwaysSwapsIt) {
    // With one element the lowest, middle and highest rolls all have to land on index 0.
    for (float roll : {0.0f, 0.5f, 1.0f}) {
        std::vector<std::string> list = {"old"};
        Random::Script({roll});
        EXPECT_EQ(ListExtension::GetAndReplaceRandomItem(list, std::string("new")), "old");
        EXPECT_EQ(list, (std::vector<std::string>{"new"}));
    }
}

TEST_F(ListExtensionTest, SortsAscendingOrDescendingInNaturalOrder) {
    std::vector<int> ids = {5, -2, 9, 0, 5};
    ListExtension::SortLowestToHighest(ids);
    EXPECT_EQ(ids, (std::vector<int>{-2, 0, 5, 5, 9}));
    ListExtension::SortHighestToLowest(ids);
    EXPECT_EQ(ids, (std::vector<int>{9, 5, 5, 0, -2}));

    // NaN takes the lowest place instead of breaking the sort.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> weights = {0.5f, nan, -1.0f, 2.0f, nan, 0.0f};
    ListExtension::SortLowestToHighest(weights);
    // The size is asserted first because the checks below index up to element 5.
    ASSERT_EQ(weights.size(), 6u);
    // NaN is not equal to itself, so these places are tested with isnan and only the rest with
    // EXPECT_EQ.
    EXPECT_TRUE(std::isnan(weights[0]) && std::isnan(weights[1]));
    EXPECT_EQ((std::vector<float>(weights.begin() + 2, weights.end())),
              (std::vector<float>{-1.0f, 0.0f, 0.5f, 2.0f}));
    ListExtension::SortHighestToLowest(weights);
    // Descending order is the mirror image, so the two NaNs now sit at the end.
    EXPECT_EQ((std::vector<float>(weights.begin(), weights.begin() + 4)),
              (std::vector<float>{2.0f, 0.5f, 0.0f, -1.0f}));
    EXPECT_TRUE(std::isnan(weights[4]) && std::isnan(weights[5]));
}
