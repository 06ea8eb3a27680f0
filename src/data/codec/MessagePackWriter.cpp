/*
 * Encodes values as MessagePack at the end of the caller's byte vector. Simple values are appended
 * directly; the rest go through a msgpack packer that uses the writer as its stream and calls back
 * into write.
 */
#include "data/codec/MessagePackWriter.h"

#include <cstring>

#include <msgpack/pack.hpp>

namespace Trelix6 {

void MessagePackWriter::write(const char* data, std::size_t size) {
    out_.insert(out_.end(), reinterpret_cast<const std::uint8_t*>(data),
                reinterpret_cast<const std::uint8_t*>(data) + size);
}

void MessagePackWriter::WriteNil() { out_.push_back(0xC0); }

void MessagePackWriter::WriteBool(bool value) { out_.push_back(value ? 0xC3 : 0xC2); }

void MessagePackWriter::WriteInt(std::int64_t value) {
    // These values are their own single byte: 127 is written as 0x7F, while 128 goes to the packer
    // and becomes 0xCC 0x80.
    if (value >= 0 && value < 128) {
        out_.push_back(static_cast<std::uint8_t>(value));
        return;
    }
    msgpack::packer<MessagePackWriter>(*this).pack_int64(value);
}

void MessagePackWriter::WriteFloat32(float value) {
    // The packer writes whole-number floats as integers; stored floats are always float 32.
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Shifting puts the highest byte first on any host: 1.0f becomes CA 3F 80 00 00.
    const std::uint8_t bytes[5] = {0xCA, static_cast<std::uint8_t>(bits >> 24),
                                   static_cast<std::uint8_t>(bits >> 16),
                                   static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
    out_.insert(out_.end(), bytes, bytes + 5);
}

void MessagePackWriter::WriteString(std::string_view value) {
    msgpack::packer<MessagePackWriter> packer(*this);
    // The packer picks the header by length: 5 bytes give 0xA5, 40 give 0xD9 0x28.
    packer.pack_str(static_cast<std::uint32_t>(value.size()));
    packer.pack_str_body(value.data(), static_cast<std::uint32_t>(value.size()));
}

void MessagePackWriter::WriteBinary(std::span<const std::uint8_t> value) {
    msgpack::packer<MessagePackWriter> packer(*this);
    packer.pack_bin(static_cast<std::uint32_t>(value.size()));
    packer.pack_bin_body(reinterpret_cast<const char*>(value.data()),
                         static_cast<std::uint32_t>(value.size()));
}

// Writes only the count; the caller must follow with exactly that many values.
void MessagePackWriter::WriteArrayHeader(std::uint32_t count) {
    msgpack::packer<MessagePackWriter>(*this).pack_array(count);
}

// The caller must follow with count pairs, so 2 entries mean 4 values.
void MessagePackWriter::WriteMapHeader(std::uint32_t count) {
    msgpack::packer<MessagePackWriter>(*this).pack_map(count);
}

}  // namespace Trelix6
