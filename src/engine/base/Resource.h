#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// How a resource path is read and which extensions are tried after the bare path:
// Bytes ".bin" (MessagePack data), Text ".txt" then ".json", Json ".json".
enum class ResourceKind { Bytes, Text, Json };

// One loaded resource.
struct Resource {
    std::string path;             // as asked for, e.g. "MapData/3"
    std::filesystem::path file;   // the file that answered, e.g. <root>/MapData/3.bin
    ResourceKind kind = ResourceKind::Bytes;
    std::vector<std::uint8_t> bytes;
    nlohmann::json json;          // parsed document for ResourceKind::Json, else null

    std::string_view text() const {
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }
};

}  // namespace engine
