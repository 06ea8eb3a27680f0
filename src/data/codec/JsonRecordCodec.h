/*
 * Turns records into nlohmann JSON values and back, choosing the conversion for each member from
 * its C++ type at compile time. ToJson and FromJson handle single values and call RecordToJson and
 * RecordFromJson for nested records, which walk R::Members() and call back for each member, so the
 * recursion follows the shape of the data. Reading stops at the first failure: the innermost
 * function sets the message, and each caller adds its own part of the path while returning false.
 * A target may be partly filled after a failed read, so a caller should use it only when the
 * result is true.
 */
#pragma once

// The JSON form of the records, driven by the same member lists as the MessagePack layout.
// Included by the codec's own sources only.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/codec/Base64.h"
#include "data/codec/RecordMember.h"
#include "data/codec/StoredValueTraits.h"
#include "engine/base/Color.h"

namespace Trelix6::json_records {

using nlohmann::json;

// The first conversion failure: what was wrong and the member path it happened at.
struct JsonError {
    std::string Message;
    std::string Path;

    // Returns false so that a caller can set the message and leave in one statement. Path is left
    // alone; callers further out fill it in.
    bool Fail(std::string message) {
        Message = std::move(message);
        return false;
    }
    // Called from the innermost value outwards, so each segment goes in front. A failure in
    // DataArray[3].Price adds "Price", then "[3]" giving "[3].Price", then "DataArray" giving
    // "DataArray[3].Price".
    void AddContext(std::string_view segment) {
        // No dot is needed before an index or when nothing follows the segment.
        if (Path.empty() || Path.front() == '[') {
            Path.insert(0, segment);
        } else {
            Path.insert(0, std::string(segment) + ".");
        }
    }
    std::string ToString() const { return Path.empty() ? Message : Path + ": " + Message; }
};

// Declared ahead because values and records convert each other recursively.
template <class T> json ToJson(const T& value);
template <class T> bool FromJson(const json& j, T& value, JsonError& error);
template <StoredRecord R> json RecordToJson(const R& record);
template <StoredRecord R> bool RecordFromJson(const json& j, std::shared_ptr<R>& out, JsonError& error);

// ----- to JSON -----

// JSON has no NaN or infinities; they travel as the strings "NaN", "Infinity", "-Infinity".
inline json FloatToJson(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Widening to double is exact, so casting back in FloatFromJson gives the same float.
    return static_cast<double>(value);
}

// JSON object keys must be text. Keys other than strings, enumerations included, are written as
// decimal numbers, which KeyFromText parses again.
template <class K>
std::string KeyToText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else {
        return std::to_string(static_cast<std::int64_t>(key));
    }
}

template <class T>
json ToJson(const T& value) {
    if constexpr (std::is_same_v<T, bool> || stored::kIsInteger<T>) {
        return value;
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatToJson(value);
    } else if constexpr (std::is_enum_v<T>) {
        // Enumerations travel by number, so renaming an enumerator does not affect existing JSON
        // but renumbering does.
        return static_cast<std::int32_t>(value);
    } else if constexpr (std::is_same_v<T, engine::Color>) {
        return json::array({FloatToJson(value.r), FloatToJson(value.g), FloatToJson(value.b), FloatToJson(value.a)});
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, stored::Bytes>) {
        // This branch stands ahead of the sequence branch so that a byte array becomes one base64
        // string and not an array of numbers.
        return Base64::Encode(value);
    } else if constexpr (stored::IsOptional<T>::value || stored::IsSharedPtr<T>::value) {
        // An empty optional and a null record pointer both become null; the branches below then
        // differ only in how the contained value is converted.
        if (!value) return nullptr;
        if constexpr (stored::IsSharedPtr<T>::value) {
            return RecordToJson(*value);
        } else {
            return ToJson(*value);
        }
    } else if constexpr (stored::IsSequence<T>::value) {
        json out = json::array();
        for (const auto& element : value) out.push_back(ToJson(element));
        return out;
    } else if constexpr (stored::IsDictionary<T>::value) {
        // A json object sorts its keys as text, so the dictionary's own order is not carried over:
        // key "10" comes before "2".
        json out = json::object();
        for (const auto& [key, element] : value) out[KeyToText(key)] = ToJson(element);
        return out;
    } else if constexpr (stored::IsArray2D<T>::value) {
        // The first index is the outer array: a grid with Length1 2 and Length2 3 becomes two
        // inner arrays of three elements each.
        json out = json::array();
        for (int i = 0; i < value.Length1(); ++i) {
            json column = json::array();
            for (int j = 0; j < value.Length2(); ++j) column.push_back(ToJson(value(i, j)));
            out.push_back(std::move(column));
        }
        return out;
    } else {
        // The condition depends on T, so it fails only when this branch is instantiated, that is,
        // for a member type that none of the branches above handles.
        static_assert(sizeof(T) == 0, "no JSON form for this member type");
    }
}

template <StoredRecord R>
json RecordToJson(const R& record) {
    json out = json::object();
    // Unpacks the tuple of member descriptions, and the fold calls put once for each of them.
    std::apply(
        [&](const auto&... m) {
            auto put = [&](const auto& member) {
                // A RecordNilKey entry has no field to read, so it leaves no trace in the JSON.
                if constexpr (!std::is_same_v<std::decay_t<decltype(member)>, RecordNilKey>) {
                    out[std::string(member.Name)] = ToJson(record.*member.Pointer);
                }
            };
            (put(m), ...);
        },
        R::Members());
    return out;
}

// ----- from JSON -----

inline bool IntegerFromJson(const json& j, std::int64_t low, std::int64_t high, std::int64_t& value,
                            JsonError& error) {
    // A number written with a fraction or exponent, such as 3.0, is held as floating point and
    // refused here.
    if (!j.is_number_integer()) return error.Fail(std::string("expected an integer, found ") + j.type_name());
    // The parser stores non-negative integers as unsigned. Comparing them as unsigned first stops
    // a value above the int64 maximum from turning negative in the cast. The low bound needs no
    // test here, since the callers' lower limits are negative.
    if (j.is_number_unsigned()) {
        const auto raw = j.get<std::uint64_t>();
        if (raw > static_cast<std::uint64_t>(high)) return error.Fail("integer out of range");
        value = static_cast<std::int64_t>(raw);
        return true;
    }
    value = j.get<std::int64_t>();
    if (value < low || value > high) return error.Fail("integer out of range");
    return true;
}

// Accepts the three strings that FloatToJson writes, spelled exactly so, and any JSON number,
// integers included.
inline bool FloatFromJson(const json& j, float& value, JsonError& error) {
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        if (text == "NaN") value = std::numeric_limits<float>::quiet_NaN();
        else if (text == "Infinity") value = std::numeric_limits<float>::infinity();
        else if (text == "-Infinity") value = -std::numeric_limits<float>::infinity();
        else return error.Fail("expected a number, found the string \"" + text + "\"");
        return true;
    }
    if (!j.is_number()) return error.Fail(std::string("expected a number, found ") + j.type_name());
    const double wide = j.get<double>();
    // Tested before the cast because converting a double beyond the float range is undefined
    // behaviour. A number within range is rounded to a float.
    if (std::fabs(wide) > static_cast<double>(std::numeric_limits<float>::max())) {
        return error.Fail("number out of range for a float");
    }
    value = static_cast<float>(wide);
    return true;
}

template <class K>
bool KeyFromText(const std::string& text, K& key, JsonError& error) {
    if constexpr (std::is_same_v<K, std::string>) {
        key = text;
        return true;
    } else {
        std::int64_t number = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, number);
        // The whole text has to be used up, so "12a", " 12" and "+12" fail while "-5" passes. The
        // 32-bit limit applies whatever the key type is.
        if (ec != std::errc() || ptr != end || text.empty() || number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max()) {
            return error.Fail("dictionary key \"" + text + "\" is not a 32-bit integer");
        }
        key = static_cast<K>(number);
        return true;
    }
}

// Works in two passes: it first parses all keys and keeps pointers to their values, then converts
// the values in the final order. The pointers stay valid because j is not changed meanwhile.
template <class K, class V>
bool DictionaryFromJson(const json& j, OrderedDictionary<K, V>& dict, JsonError& error) {
    if (!j.is_object()) return error.Fail(std::string("expected an object, found ") + j.type_name());
    std::vector<std::pair<K, const json*>> entries;
    entries.reserve(j.size());
    for (auto it = j.begin(); it != j.end(); ++it) {
        K key{};
        if (!KeyFromText(it.key(), key, error)) return false;
        entries.emplace_back(std::move(key), &it.value());
    }
    // Integer keys go in numeric order (the object itself orders them as text).
    if constexpr (!std::is_same_v<K, std::string>) {
        // The object yields "10" before "2"; after the sort the dictionary receives 2 and then 10.
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return static_cast<std::int64_t>(a.first) < static_cast<std::int64_t>(b.first);
        });
    }
    // Old content goes only once all keys have parsed. If a value fails later, the entries added
    // before it remain.
    dict.clear();
    dict.reserve(entries.size());
    for (auto& [key, element] : entries) {
        V value{};
        if (!FromJson(*element, value, error)) {
            // Needs the key, so it has to come before the move into add. The segment looks like
            // ["5"].
            error.AddContext("[\"" + KeyToText(key) + "\"]");
            return false;
        }
        dict.add(std::move(key), std::move(value));
    }
    return true;
}

template <class E>
bool Array2DFromJson(const json& j, Array2D<E>& grid, JsonError& error) {
    if (!j.is_array()) return error.Fail(std::string("expected an array of arrays, found ") + j.type_name());
    const auto length1 = j.size();
    // The first inner array sets the width for all. If the first element is not an array the width
    // is 0 for now, and the loop refuses that element at index 0. An empty outer array gives a 0
    // by 0 grid.
    const auto length2 = length1 == 0 ? std::size_t{0} : (j[0].is_array() ? j[0].size() : 0);
    // Array2D is sized with int, so both lengths are checked before the casts.
    if (length1 > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ||
        length2 > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return error.Fail("two-dimensional array too large");
    }
    // Filled as a local, so that grid keeps its old content if any element fails.
    Array2D<E> result(static_cast<int>(length1), static_cast<int>(length2));
    for (std::size_t i = 0; i < length1; ++i) {
        const json& column = j[i];
        // For [[1, 2], [3]] the width is 2, so the second inner array fails with path [1].
        if (!column.is_array() || column.size() != length2) {
            error.AddContext("[" + std::to_string(i) + "]");
            return error.Fail("every inner array needs " + std::to_string(length2) + " elements");
        }
        for (std::size_t k = 0; k < length2; ++k) {
            if (!FromJson(column[k], result(static_cast<int>(i), static_cast<int>(k)), error)) {
                error.AddContext("[" + std::to_string(i) + ", " + std::to_string(k) + "]");
                return false;
            }
        }
    }
    grid = std::move(result);
    return true;
}

inline bool ColorFromJson(const json& j, engine::Color& color, JsonError& error) {
    if (!j.is_array() || j.size() != 4) return error.Fail("expected a colour [r, g, b, a]");
    // Collected first, so color changes only when all four channels are valid.
    float channels[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!FloatFromJson(j[i], channels[i], error)) {
            error.AddContext("[" + std::to_string(i) + "]");
            return false;
        }
    }
    color = engine::Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// The branches mirror those of ToJson; a new member type needs one in both, or the static_assert
// at the end stops the build.
template <class T>
bool FromJson(const json& j, T& value, JsonError& error) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return error.Fail(std::string("expected a boolean, found ") + j.type_name());
        value = j.get<bool>();
        return true;
    } else if constexpr (stored::kIsInteger<T> || std::is_enum_v<T>) {
        using Limits = std::conditional_t<std::is_same_v<T, std::int64_t>, std::int64_t, std::int32_t>;
        // Only int64 members get the full 64-bit range; other integers and enumerations are
        // checked against the int32 limits. An enumeration value is not compared with the declared
        // enumerators.
        std::int64_t number = 0;
        if (!IntegerFromJson(j, std::numeric_limits<Limits>::min(), std::numeric_limits<Limits>::max(), number,
                             error)) {
            return false;
        }
        value = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatFromJson(j, value, error);
    } else if constexpr (std::is_same_v<T, engine::Color>) {
        return ColorFromJson(j, value, error);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return error.Fail(std::string("expected a string, found ") + j.type_name());
        value = j.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<T, stored::Bytes>) {
        if (!j.is_string()) return error.Fail(std::string("expected a base64 string, found ") + j.type_name());
        if (!Base64::Decode(j.get_ref<const std::string&>(), value)) return error.Fail("invalid base64");
        return true;
    } else if constexpr (stored::IsOptional<T>::value) {
        if (j.is_null()) {
            value.reset();
            return true;
        }
        // Read into a separate value so that the optional is replaced only on success.
        typename T::value_type inner{};
        if (!FromJson(j, inner, error)) return false;
        value = std::move(inner);
        return true;
    } else if constexpr (stored::IsSharedPtr<T>::value) {
        return RecordFromJson(j, value, error);
    } else if constexpr (stored::IsSequence<T>::value) {
        if (!j.is_array()) return error.Fail(std::string("expected an array, found ") + j.type_name());
        // Elements are appended after this, so those before a failing one stay in value.
        value.clear();
        for (std::size_t i = 0; i < j.size(); ++i) {
            typename T::value_type element{};
            if (!FromJson(j[i], element, error)) {
                error.AddContext("[" + std::to_string(i) + "]");
                return false;
            }
            value.push_back(std::move(element));
        }
        return true;
    } else if constexpr (stored::IsDictionary<T>::value) {
        return DictionaryFromJson(j, value, error);
    } else if constexpr (stored::IsArray2D<T>::value) {
        return Array2DFromJson(j, value, error);
    } else {
        static_assert(sizeof(T) == 0, "no JSON form for this member type");
    }
}

// Tries name against each member in turn and reports two things: known tells whether a member
// matched, the return value whether its conversion worked. An unknown name therefore returns true
// with known false, and the caller raises that error.
template <class R, std::size_t... I>
bool MemberFromJson(const std::string& name, const json& j, R& record, JsonError& error, bool& known,
                    std::index_sequence<I...>) {
    constexpr auto kMembers = R::Members();
    bool ok = true;
    auto tryMember = [&](const auto& member) {
        // Entries without a field never match, so a JSON key cannot address them.
        if constexpr (std::is_same_v<std::decay_t<decltype(member)>, RecordNilKey>) {
            return false;
        } else {
            if (name != member.Name) return false;
            ok = FromJson(j, record.*member.Pointer, error);
            if (!ok) error.AddContext(member.Name);
            return true;
        }
    };
    // The fold over || stops at the first match, so at most one member is converted.
    known = (tryMember(std::get<I>(kMembers)) || ...);
    return ok;
}

template <StoredRecord R>
bool RecordFromJson(const json& j, std::shared_ptr<R>& out, JsonError& error) {
    // Null is a valid record value and gives a null pointer, not an empty record.
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_object()) return error.Fail(std::string("expected an object, found ") + j.type_name());
    auto record = std::make_shared<R>();
    // A member the JSON leaves out is zero, false or null, as when reading MessagePack.
    std::apply(
        [&](const auto&... m) {
            // Overwrites whatever defaults the constructor of R set, so an omitted member does not
            // silently take them.
            auto zero = [&](const auto& member) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(member)>, RecordNilKey>) {
                    stored::Zero(record.get()->*member.Pointer);
                }
            };
            (zero(m), ...);
        },
        R::Members());
    constexpr std::size_t kCount = std::tuple_size_v<decltype(R::Members())>;
    // Driven by the JSON keys and not the member list, so that a misspelt member is reported
    // instead of ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        if (!MemberFromJson(it.key(), it.value(), *record, error, known, std::make_index_sequence<kCount>{})) {
            return false;
        }
        if (!known) {
            error.AddContext(it.key());
            return error.Fail("unknown member of " + std::string(R::kTypeName));
        }
    }
    // out is replaced only after every key has converted.
    out = std::move(record);
    return true;
}

}  // namespace Trelix6::json_records
