#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Trelix6 {

// Appends MessagePack values to a byte buffer, each in its smallest form. Floats are always
// float 32, also whole numbers.
class MessagePackWriter {
public:
    explicit MessagePackWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void WriteNil();
    void WriteBool(bool value);
    void WriteInt(std::int64_t value);
    void WriteFloat32(float value);
    void WriteString(std::string_view value);
    void WriteBinary(std::span<const std::uint8_t> value);
    void WriteArrayHeader(std::uint32_t count);
    void WriteMapHeader(std::uint32_t count);

    // The packer's stream interface.
    void write(const char* data, std::size_t size);

private:
    std::vector<std::uint8_t>& out_;
};

}  // namespace Trelix6
