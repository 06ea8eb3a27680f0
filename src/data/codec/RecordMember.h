#pragma once

#include <string_view>
#include <tuple>

namespace Trelix6 {

// How a record is laid out in MessagePack: an array whose element i is key i, or a map keyed
// by member name.
enum class RecordLayout { IntKeyed, NameKeyed };

// One stored member of a record: its name (the map key of name-keyed records, the JSON key of
// both) and where it lives. The position in a record's member list is its int key.
template <class R, class M>
struct RecordMember {
    using RecordType = R;
    using ValueType = M;
    std::string_view Name;
    M R::*Pointer;
};

// A key that holds no member: written as nil, and any value found there is skipped.
struct RecordNilKey {};

template <class R, class M>
constexpr RecordMember<R, M> Member(std::string_view name, M R::*pointer) {
    return {name, pointer};
}

constexpr RecordNilKey NilKey() { return {}; }

// A record type: states its layout, its name and its stored members in key order.
template <class T>
concept StoredRecord = requires {
    { T::kLayout } -> std::convertible_to<RecordLayout>;
    { T::kTypeName } -> std::convertible_to<std::string_view>;
    T::Members();
};

}  // namespace Trelix6
