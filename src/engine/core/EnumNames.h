// Names of enumeration values, for data files keyed "by enumeration name" and for reports.
// Specialise EnumNames<E> with a constexpr array `entries` of {value, "Name"} pairs in
// declaration order; DEEPSHOT_ENUM_NAMES does it in one line.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace engine {

template <class E> struct EnumNames; // no names: values are read as integers

template <class E, class = void> struct HasEnumNames : std::false_type {};
template <class E>
struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::entries)>> : std::true_type {};

template <class E> std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [value, n] : EnumNames<E>::entries) {
        if (n == name) {
            return value;
        }
    }
    return std::nullopt;
}

template <class E> std::string_view EnumToName(E value) {
    for (const auto& [v, n] : EnumNames<E>::entries) {
        if (v == value) {
            return n;
        }
    }
    return {};
}

template <class E> constexpr size_t EnumCount() {
    return EnumNames<E>::entries.size();
}

} // namespace engine

#define DEEPSHOT_ENUM_NAMES(E, ...)                                                                \
    template <> struct engine::EnumNames<E> {                                                      \
        static constexpr auto entries =                                                            \
            std::to_array<std::pair<E, std::string_view>>({__VA_ARGS__});                          \
    }
