#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "data/containers/Array2D.h"
#include "data/containers/OrderedDictionary.h"

namespace Trelix6::stored {

// Shape tests for the member types a record may hold; the writers, readers and JSON
// converters pick their encoding by them.
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsSequence : std::false_type {};
template <class T> struct IsSequence<std::vector<T>> : std::true_type {};
template <class T> struct IsSequence<std::deque<T>> : std::true_type {};
template <class T> struct IsDictionary : std::false_type {};
template <class K, class V> struct IsDictionary<OrderedDictionary<K, V>> : std::true_type {};
template <class T> struct IsArray2D : std::false_type {};
template <class T> struct IsArray2D<Array2D<T>> : std::true_type {};

template <class T>
inline constexpr bool kIsInteger = std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>;

using Bytes = std::vector<std::uint8_t>;

// The value a member holds when the input does not give it: zero, false or null. A colour
// is all zero, alpha included.
template <class T>
void Zero(T& value) {
    if constexpr (requires { value.r; value.g; value.b; value.a; }) {
        value.r = value.g = value.b = value.a = 0.0f;
    } else {
        value = T{};
    }
}

}  // namespace Trelix6::stored
