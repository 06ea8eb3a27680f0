#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Trelix6 {

// Converts between the data tool's JSON form of a record and its MessagePack bytes, by
// record type name (for example "BlockDataCollection"). The JSON form is an object keyed by
// member name, null for nil, colours as [r, g, b, a], byte arrays as base64 strings, 2-D arrays
// as an array over the first index of arrays over the second, enumerations as integers and
// dictionaries as objects whose keys are the dictionary keys (integer keys in decimal).
struct RecordJsonResult {
    bool ok = false;
    std::vector<std::uint8_t> bytes;
    std::string error;
};

// Encodes `j` as the record `typeName`; `framed` wraps the bytes in the LZ4 frame.
RecordJsonResult EncodeRecordJson(std::string_view typeName, const nlohmann::json& j, bool framed);

struct RecordJsonDecodeResult {
    bool ok = false;
    nlohmann::json json;
    std::string error;
};

// Decodes plain or framed MessagePack bytes of the record `typeName` into its JSON form.
RecordJsonDecodeResult DecodeRecordJson(std::string_view typeName, std::span<const std::uint8_t> bytes);

// Every record type name the two functions above accept.
std::vector<std::string> RecordTypeNames();

}  // namespace Trelix6
