// List helpers over std::vector: insert or move to the front, remove at the end, random picks
// (index rolls from engine::Random) with or without removal or replacement, and sorting.
#pragma once

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

class ListExtension {
public:
    ListExtension() = delete;

    template <class T> static void AddToFront(std::vector<T>& list, T item) {
        list.insert(list.begin(), std::move(item));
    }

    // Only for 1 <= index < count; any other index leaves the list as it is.
    template <class T> static void MoveItemAtIndexToFront(std::vector<T>& list, int index) {
        if (index < 1 || static_cast<size_t>(index) >= list.size()) {
            return;
        }
        auto at = list.begin() + index;
        std::rotate(list.begin(), at, at + 1);
    }

    // Callers check the count first; an empty list is left alone.
    template <class T> static void RemoveAtEnd(std::vector<T>& list) {
        if (!list.empty()) {
            list.pop_back();
        }
    }

    // T{} for an empty list (no roll drawn); the list is not changed.
    template <class T> static T GetRandomItem(const std::vector<T>& list) {
        if (list.empty()) {
            return T{};
        }
        return list[RollIndex(list.size())];
    }

    // T{} for an empty list (no roll drawn); otherwise the drawn element, removed.
    template <class T> static T GetAndRemoveRandomItem(std::vector<T>& list) {
        if (list.empty()) {
            return T{};
        }
        auto at = list.begin() + static_cast<std::ptrdiff_t>(RollIndex(list.size()));
        T item = std::move(*at);
        list.erase(at);
        return item;
    }

    // 0 for an empty list (no roll drawn); otherwise removes the drawn element and returns its
    // index, not the element.
    template <class T> static int GetIndexOfRemovedRandomItem(std::vector<T>& list) {
        if (list.empty()) {
            return 0;
        }
        size_t index = RollIndex(list.size());
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return static_cast<int>(index);
    }

    // T{} and no change for an empty list (no roll drawn); otherwise puts itemToReplace in the
    // drawn slot and returns what was there.
    template <class T> static T GetAndReplaceRandomItem(std::vector<T>& list, T itemToReplace) {
        if (list.empty()) {
            return T{};
        }
        size_t index = RollIndex(list.size());
        T previous = std::move(list[index]);
        list[index] = std::move(itemToReplace);
        return previous;
    }

    // Ascending in T's natural order; NaN sorts first, as the lowest value.
    template <class T> static void SortLowestToHighest(std::vector<T>& list) {
        std::sort(list.begin(), list.end(), NaturalLess<T>);
    }

    // Ascending, then reversed.
    template <class T> static void SortHighestToLowest(std::vector<T>& list) {
        SortLowestToHighest(list);
        std::reverse(list.begin(), list.end());
    }

private:
    static size_t RollIndex(size_t count) {
        return static_cast<size_t>(engine::Random::Range(0, static_cast<int>(count)));
    }

    // operator< made a strict order for floating point too: NaN compares below every number.
    template <class T> static bool NaturalLess(const T& a, const T& b) {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(a)) {
                return !std::isnan(b);
            }
            return !std::isnan(b) && a < b;
        } else {
            return a < b;
        }
    }
};
