#include "data/RecordJson.h"

namespace Trelix6 {

RecordJsonResult EncodeRecordJson(std::string_view typeName, const nlohmann::json&, bool) {
    return {false, {}, "unknown record type: " + std::string(typeName)};
}

RecordJsonDecodeResult DecodeRecordJson(std::string_view typeName, std::span<const std::uint8_t>) {
    return {false, nullptr, "unknown record type: " + std::string(typeName)};
}

std::vector<std::string> RecordTypeNames() { return {}; }

}  // namespace Trelix6
