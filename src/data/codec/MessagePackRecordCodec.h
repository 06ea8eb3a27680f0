/*
 * Turns records into MessagePack and back by walking each type's member list at compile time.
 * WriteValue and ReadValue choose the encoding from the static type and recurse into containers
 * and nested records. A record is either an array, where a member's index is its key, or a map
 * keyed by member name, and both directions must agree on that. When a read fails, false travels
 * up while the levels it passes put their path segment in front of the error. ReadRecord hands its
 * record out only after the whole body has been read.
 */
#pragma once

// The record writer and reader templates, driven by each record's member list. Included by
// the codec's own sources only.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "data/codec/MessagePackReader.h"
#include "data/codec/MessagePackWriter.h"
#include "data/codec/RecordMember.h"
#include "data/codec/StoredValueTraits.h"
#include "engine/base/Color.h"

namespace Trelix6::msgpack_records {

// The value and record templates call each other, so they are declared first. For types such as
// float or std::string, argument-dependent lookup would not search this namespace for them.
template <class T> void WriteValue(MessagePackWriter& w, const T& value);
template <class T> bool ReadValue(MessagePackReader& r, T& value);
template <StoredRecord R> void WriteRecord(MessagePackWriter& w, const R& record);
template <StoredRecord R> bool ReadRecord(MessagePackReader& r, std::shared_ptr<R>& out);

// Clears each listed member in place. RecordNilKey entries are passed over because they have no
// member pointer.
template <class R>
void ZeroMembers(R& record) {
    std::apply(
        [&](const auto&... m) {
            auto zero = [&](const auto& member) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(member)>, RecordNilKey>) {
                    stored::Zero(record.*member.Pointer);
                }
            };
            (zero(m), ...);
        },
        R::Members());
}

// ----- writing -----

template <class Seq>
void WriteSequence(MessagePackWriter& w, const Seq& seq) {
    // An empty sequence is still written as an array header with count 0. Nil would not do, since
    // ReadSequence accepts only an array.
    w.WriteArrayHeader(static_cast<std::uint32_t>(seq.size()));
    for (const auto& element : seq) WriteValue(w, element);
}

template <class K, class V>
void WriteDictionary(MessagePackWriter& w, const OrderedDictionary<K, V>& dict) {
    w.WriteMapHeader(static_cast<std::uint32_t>(dict.size()));
    // Each key goes directly before its value, in the dictionary's own iteration order;
    // ReadDictionary relies on that pairing.
    for (const auto& [key, value] : dict) {
        WriteValue(w, key);
        WriteValue(w, value);
    }
}

template <class E>
void WriteArray2D(MessagePackWriter& w, const Array2D<E>& grid) {
    // The shape goes in front of one flat array of cells: a 2 by 3 grid becomes 2, 3 and then the
    // cell array.
    w.WriteArrayHeader(3);
    w.WriteInt(grid.Length1());
    w.WriteInt(grid.Length2());
    WriteSequence(w, grid.Cells());
}

template <class T>
void WriteValue(MessagePackWriter& w, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        w.WriteBool(value);
    } else if constexpr (stored::kIsInteger<T>) {
        w.WriteInt(value);
    } else if constexpr (std::is_same_v<T, float>) {
        w.WriteFloat32(value);
    } else if constexpr (std::is_enum_v<T>) {
        // Enumerators are stored by number, so renumbering them changes the meaning of data
        // already written.
        w.WriteInt(static_cast<std::int32_t>(value));
    } else if constexpr (std::is_same_v<T, engine::Color>) {
        w.WriteArrayHeader(4);
        w.WriteFloat32(value.r);
        w.WriteFloat32(value.g);
        w.WriteFloat32(value.b);
        w.WriteFloat32(value.a);
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.WriteString(value);
    } else if constexpr (std::is_same_v<T, stored::Bytes>) {
        w.WriteBinary(value);
    } else if constexpr (stored::IsOptional<T>::value) {
        // An empty optional still takes its place as nil, which keeps the element and member
        // counts in the headers right.
        if (value) {
            WriteValue(w, *value);
        } else {
            w.WriteNil();
        }
    } else if constexpr (stored::IsSharedPtr<T>::value) {
        if (value) {
            WriteRecord(w, *value);
        } else {
            w.WriteNil();
        }
    } else if constexpr (stored::IsSequence<T>::value) {
        WriteSequence(w, value);
    } else if constexpr (stored::IsDictionary<T>::value) {
        WriteDictionary(w, value);
    } else if constexpr (stored::IsArray2D<T>::value) {
        WriteArray2D(w, value);
    } else {
        // The condition depends on T, so it fires only when a type that matches no branch above is
        // used.
        static_assert(sizeof(T) == 0, "no stored encoding for this member type");
    }
}

template <class R, class M>
void WriteMember(MessagePackWriter& w, const R& record, const M& member) {
    // In an int-keyed record the index is the key, so the nil must be written to keep the members
    // after it at their index.
    if constexpr (std::is_same_v<M, RecordNilKey>) {
        w.WriteNil();
    } else {
        if constexpr (R::kLayout == RecordLayout::NameKeyed) w.WriteString(member.Name);
        WriteValue(w, record.*member.Pointer);
    }
}

template <StoredRecord R>
void WriteRecord(MessagePackWriter& w, const R& record) {
    // The member list fixes the stored order. In an int-keyed record, moving or removing an entry
    // shifts the keys of those behind it.
    constexpr auto kMembers = R::Members();
    constexpr auto kCount = static_cast<std::uint32_t>(std::tuple_size_v<decltype(kMembers)>);
    if constexpr (R::kLayout == RecordLayout::IntKeyed) {
        w.WriteArrayHeader(kCount);
    } else {
        // A fixmap header holds the count in four bits, so a name-keyed record with 16 members
        // does not compile.
        static_assert(kCount <= 15, "name-keyed records are written with a fixmap header");
        w.WriteMapHeader(kCount);
    }
    // The comma fold runs from left to right, so members are written in list order.
    std::apply([&](const auto&... m) { (WriteMember(w, record, m), ...); }, kMembers);
}

// ----- reading -----

template <class Seq>
bool ReadSequence(MessagePackReader& r, Seq& seq) {
    std::uint32_t count;
    if (!r.ReadArrayHeader(count)) return false;
    seq.clear();
    // The header read has already checked the count against the input and the limits, which bounds
    // this allocation. Containers without reserve just grow.
    if constexpr (requires { seq.reserve(count); }) seq.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // A fresh element for each round, so nothing carries over from the one before.
        typename Seq::value_type element{};
        if (!ReadValue(r, element)) {
            r.AddContext("[" + std::to_string(i) + "]");
            return false;
        }
        seq.push_back(std::move(element));
    }
    return true;
}

template <class K, class V>
bool ReadDictionary(MessagePackReader& r, OrderedDictionary<K, V>& dict) {
    std::uint32_t count;
    if (!r.ReadMapHeader(count)) return false;
    dict.clear();
    dict.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Kept so that a duplicate is reported at its key and not at the end of its value.
        const std::size_t keyAt = r.Position();
        K key{};
        if (!ReadValue(r, key)) {
            // The key could not be read, so the path names the entry by its index.
            r.AddContext("[key " + std::to_string(i) + "]");
            return false;
        }
        V value{};
        if (!ReadValue(r, value)) {
            // Text keys appear quoted in the path and others as a number, so a key type must be a
            // string or convert to an integer.
            if constexpr (std::is_same_v<K, std::string>) {
                r.AddContext("[\"" + key + "\"]");
            } else {
                r.AddContext("[" + std::to_string(static_cast<std::int64_t>(key)) + "]");
            }
            return false;
        }
        // The key is moved only now because the error path above still needs it.
        if (!dict.add(std::move(key), std::move(value))) return r.FailAt("duplicate dictionary key", keyAt);
    }
    return true;
}

template <class E>
bool ReadArray2D(MessagePackReader& r, Array2D<E>& grid) {
    const std::size_t at = r.Position();
    std::uint32_t parts;
    if (!r.ReadArrayHeader(parts)) return false;
    if (parts != 3) return r.FailAt("a two-dimensional array needs 3 elements, found " + std::to_string(parts), at);
    std::int32_t length1, length2;
    if (!r.ReadInt32(length1) || !r.ReadInt32(length2)) return false;
    // Must come before the casts below: two lengths of -1 would multiply to 1 as unsigned 64-bit
    // values and pass as a single cell.
    if (length1 < 0 || length2 < 0) return r.FailAt("negative two-dimensional array length", at);
    // Missing cells are empty, so the bytes left do not bound the shape; the read's limits do.
    const std::uint64_t cells = static_cast<std::uint64_t>(length1) * static_cast<std::uint64_t>(length2);
    // Charges the declared shape before the grid is allocated. The cell array's header is charged
    // as well, so a full 10 by 10 grid costs 3 + 100 + 100 elements.
    if (!r.Reserve(cells, at)) return false;
    const std::size_t innerAt = r.Position();
    std::uint32_t count;
    if (!r.ReadArrayHeader(count)) return false;
    // Fewer cells than the shape holds are fine, but more would write past the end of the grid.
    if (count > cells) {
        return r.FailAt("two-dimensional array holds " + std::to_string(count) + " cells, more than " +
                            std::to_string(cells),
                        innerAt);
    }
    // Filled as a local, so the caller's grid is untouched if a cell fails.
    Array2D<E> result(length1, length2);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!ReadValue(r, result.Cells()[i])) {
            // The second index runs fastest: in a 2 by 3 grid, position 5 is [1, 2]. The divisor
            // cannot be 0 here, since a zero length leaves no cells and the loop does not run.
            r.AddContext("[" + std::to_string(i / static_cast<std::uint32_t>(length2)) + ", " +
                         std::to_string(i % static_cast<std::uint32_t>(length2)) + "]");
            return false;
        }
    }
    grid = std::move(result);
    return true;
}

inline bool ReadColor(MessagePackReader& r, engine::Color& color) {
    // The nil has already been consumed, so its offset is one behind the cursor.
    if (r.TryReadNil()) return r.FailAt("a colour cannot be nil", r.Position() - 1);
    std::uint32_t count;
    if (!r.ReadArrayHeader(count)) return false;
    float channels[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (std::uint32_t i = 0; i < count; ++i) {
        // Channels beyond the fourth are skipped so that the cursor ends up behind the array.
        // Absent ones stay 0, alpha included: an array of 1.0 and 0.5 gives (1, 0.5, 0, 0).
        const bool ok = i < 4 ? r.ReadFloat32(channels[i]) : r.Skip();
        if (!ok) return false;
    }
    color = engine::Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

template <class T>
bool ReadValue(MessagePackReader& r, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return r.ReadBool(value);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return r.ReadInt32(value);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return r.ReadInt64(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return r.ReadFloat32(value);
    } else if constexpr (std::is_enum_v<T>) {
        std::int32_t raw;
        if (!r.ReadInt32(raw)) return false;
        // The number is not matched against the enumerators, so code using the value must be ready
        // for one without a name.
        value = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_same_v<T, engine::Color>) {
        return ReadColor(r, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        std::string_view text;
        if (!r.ReadString(text)) return false;
        // Copies the text, since the view points into the input and the record may outlive it.
        value.assign(text);
        return true;
    } else if constexpr (std::is_same_v<T, stored::Bytes>) {
        std::span<const std::uint8_t> bytes;
        if (!r.ReadBinary(bytes)) return false;
        value.assign(bytes.begin(), bytes.end());
        return true;
    } else if constexpr (stored::IsOptional<T>::value) {
        // Nil has to be tried first: it is consumed only if present, and otherwise the same byte
        // is read as the header of the value.
        if (r.TryReadNil()) {
            value.reset();
            return true;
        }
        if (!value) value.emplace();
        if (ReadValue(r, *value)) return true;
        // Drops the half-read value, so a failed read leaves the optional empty.
        value.reset();
        return false;
    } else if constexpr (stored::IsSharedPtr<T>::value) {
        return ReadRecord(r, value);
    } else if constexpr (stored::IsSequence<T>::value) {
        return ReadSequence(r, value);
    } else if constexpr (stored::IsDictionary<T>::value) {
        return ReadDictionary(r, value);
    } else if constexpr (stored::IsArray2D<T>::value) {
        return ReadArray2D(r, value);
    } else {
        static_assert(sizeof(T) == 0, "no stored encoding for this member type");
    }
}

template <class R, class M>
bool ReadMember(MessagePackReader& r, R& record, const M& member) {
    if constexpr (std::is_same_v<M, RecordNilKey>) {
        // The always-nil key accepts whatever a writer put there.
        return r.Skip();
    } else {
        // The name is added only on failure, and in front of the segments that deeper levels have
        // already added.
        if (ReadValue(r, record.*member.Pointer)) return true;
        r.AddContext(member.Name);
        return false;
    }
}

template <class R, std::size_t... I>
bool ReadKey(MessagePackReader& r, R& record, std::uint32_t key, std::index_sequence<I...>) {
    constexpr auto kMembers = R::Members();
    bool ok = true;
    // Matches the run-time key to a compile-time index and stops at the first hit. The comma makes
    // a hit count as known even if its read fails, with the result kept in ok; otherwise a failed
    // member would be treated as an unknown key.
    const bool known = ((key == I ? (ok = ReadMember(r, record, std::get<I>(kMembers)), true) : false) || ...);
    return known ? ok : r.Skip();
}

template <class R, std::size_t... I>
bool ReadNamed(MessagePackReader& r, R& record, std::string_view name, std::index_sequence<I...>) {
    constexpr auto kMembers = R::Members();
    bool ok = true;
    // Works like ReadKey but compares names exactly, case included.
    const bool known =
        ((name == std::get<I>(kMembers).Name ? (ok = ReadMember(r, record, std::get<I>(kMembers)), true) : false) ||
         ...);
    // The value of an unknown name must still be skipped, or the next name would be read from the
    // middle of it.
    return known ? ok : r.Skip();
}

template <StoredRecord R>
bool ReadRecordBody(MessagePackReader& r, R& record) {
    constexpr std::size_t kCount = std::tuple_size_v<decltype(R::Members())>;
    using Keys = std::make_index_sequence<kCount>;
    if constexpr (R::kLayout == RecordLayout::IntKeyed) {
        std::uint32_t count;
        if (!r.ReadArrayHeader(count)) return false;
        // The count comes from the input, not the member list. With 5 members, an array of 3
        // leaves keys 3 and 4 zero, and an array of 7 has keys 5 and 6 skipped.
        for (std::uint32_t key = 0; key < count; ++key) {
            if (!ReadKey(r, record, key, Keys{})) return false;
        }
    } else {
        std::uint32_t count;
        if (!r.ReadMapHeader(count)) return false;
        // Names may come in any order, and members whose name is absent keep their zero.
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string_view name;
            if (!r.ReadString(name)) return false;
            if (!ReadNamed(r, record, name, Keys{})) return false;
        }
    }
    return true;
}

template <StoredRecord R>
bool ReadRecord(MessagePackReader& r, std::shared_ptr<R>& out) {
    if (r.TryReadNil()) {
        out.reset();
        return true;
    }
    auto record = std::make_shared<R>();
    // Every stored member is assigned: what the input does not give is zero, not the
    // constructor's value.
    ZeroMembers(*record);
    // On failure the local record is released and out keeps what it held before.
    if (!ReadRecordBody(r, *record)) return false;
    out = std::move(record);
    return true;
}

}  // namespace Trelix6::msgpack_records
