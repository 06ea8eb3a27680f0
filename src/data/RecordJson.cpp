/*
 * Converts a record between JSON and MessagePack when its type is known only by name at run time.
 * A constant table pairs each type name with two function pointers to the template instances for
 * that type, and both public converters look the name up there and call through the pointer.
 * Failures, standard exceptions included, come back as ok = false with an error text.
 */
#include "data/RecordJson.h"

#include <array>
#include <exception>

#include "data/codec/AllRecords.h"
#include "data/codec/MessagePackCodec.h"
#include "data/codec/RecordJsonCodec.h"
#include "data/codec/RecordTypeList.h"

namespace Trelix6 {

namespace {

struct RecordJsonEntry {
    std::string_view Name;
    RecordJsonResult (*Encode)(const nlohmann::json&, bool);
    RecordJsonDecodeResult (*Decode)(std::span<const std::uint8_t>);
};

template <class T>
RecordJsonResult EncodeAs(const nlohmann::json& j, bool framed) {
    DecodeResult<T> record = RecordJsonCodec::FromJson<T>(j);
    if (!record.Ok()) return {false, {}, record.Error->ToString()};
    // May be null; Serialize then writes a single nil.
    const T* value = record.Record.get();
    return {true, framed ? MessagePackCodec::SerializeFramed<T>(value) : MessagePackCodec::Serialize<T>(value), {}};
}

template <class T>
RecordJsonDecodeResult DecodeAs(std::span<const std::uint8_t> bytes) {
    // DeserializeFramed also reads unframed bytes, so this one call covers both inputs.
    DecodeResult<T> record = MessagePackCodec::DeserializeFramed<T>(bytes);
    if (!record.Ok()) return {false, nullptr, record.Error->ToString()};
    RecordJsonDecodeResult result{true, RecordJsonCodec::ToJson<T>(record.Record.get()), {}};
    // The dump is made only for its check: it throws on invalid UTF-8, so the failure shows here
    // and not when a caller later prints the JSON.
    try {
        // Strings are stored as raw bytes; JSON text must be UTF-8.
        (void)result.json.dump();
    } catch (const nlohmann::json::exception&) {
        return {false, nullptr, std::string(T::kTypeName) + ": a string member is not valid UTF-8"};
    }
    return result;
}

// The trailing comma lets the expansions stand side by side as the array's initialisers.
#define TRELIX_JSON_ENTRY(T) RecordJsonEntry{T::kTypeName, &EncodeAs<T>, &DecodeAs<T>},

constexpr std::array kEntries = {TRELIX_FOR_EACH_RECORD(TRELIX_JSON_ENTRY)};

#undef TRELIX_JSON_ENTRY

// The match is exact and case-sensitive; null means the name is not in the table.
const RecordJsonEntry* FindEntry(std::string_view typeName) {
    for (const RecordJsonEntry& entry : kEntries) {
        if (entry.Name == typeName) return &entry;
    }
    return nullptr;
}

}  // namespace

RecordJsonResult EncodeRecordJson(std::string_view typeName, const nlohmann::json& j, bool framed) {
    const RecordJsonEntry* entry = FindEntry(typeName);
    if (!entry) return {false, {}, "unknown record type: " + std::string(typeName)};
    try {
        return entry->Encode(j, framed);
    } catch (const std::exception& e) {
        return {false, {}, std::string(typeName) + ": " + e.what()};
    }
}

RecordJsonDecodeResult DecodeRecordJson(std::string_view typeName, std::span<const std::uint8_t> bytes) {
    const RecordJsonEntry* entry = FindEntry(typeName);
    if (!entry) return {false, nullptr, "unknown record type: " + std::string(typeName)};
    try {
        return entry->Decode(bytes);
    } catch (const std::exception& e) {
        return {false, nullptr, std::string(typeName) + ": " + e.what()};
    }
}

std::vector<std::string> RecordTypeNames() {
    std::vector<std::string> names;
    names.reserve(kEntries.size());
    for (const RecordJsonEntry& entry : kEntries) names.emplace_back(entry.Name);
    return names;
}

}  // namespace Trelix6
