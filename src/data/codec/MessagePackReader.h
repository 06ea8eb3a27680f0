#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data/codec/CodecError.h"

namespace Trelix6 {

// What one read may build: a few bytes can declare millions of elements (a compressed save,
// a sparse grid), so the bytes left are not bound enough.
struct ReadLimits {
    // Elements of one array or map, or cells of one two-dimensional array.
    std::uint32_t MaxElements = 1u << 16;
    // Elements, entries and cells declared in the whole record.
    std::uint64_t TotalElements = 1u << 21;
};

// Reads MessagePack values one at a time from a byte span. Every read checks the input's
// bounds; a declared array, map, string or binary size is checked against the bytes left
// and against the read's limits before anyone allocates for it. The first failure is kept
// (message, path, byte offset) and every read returns false from then on.
class MessagePackReader {
public:
    explicit MessagePackReader(std::span<const std::uint8_t> data, ReadLimits limits = {})
        : data_(data), limits_(limits) {}

    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return data_.size() - pos_; }
    bool Failed() const { return failed_; }
    const CodecError& Error() const { return error_; }

    // Consumes a nil and returns true when the next value is nil.
    bool TryReadNil();

    bool ReadArrayHeader(std::uint32_t& count);
    bool ReadMapHeader(std::uint32_t& count);
    bool ReadInt64(std::int64_t& value);
    bool ReadInt32(std::int32_t& value);
    bool ReadBool(bool& value);
    bool ReadFloat32(float& value);
    // A str value; the view points into the input.
    bool ReadString(std::string_view& value);
    // A bin value; the span points into the input.
    bool ReadBinary(std::span<const std::uint8_t>& value);
    // Skips one whole value, nested arrays, maps and extensions included.
    bool Skip();

    // Counts `count` elements against the read's limits before they are allocated; fails
    // when one collection or the whole read would hold too many.
    bool Reserve(std::uint64_t count, std::size_t at);
    const ReadLimits& Limits() const { return limits_; }

    // Records a failure at the current position (or at offset) and returns false.
    bool Fail(std::string message);
    bool FailAt(std::string message, std::size_t offset);
    // Puts a path segment (".Member" or "[3]") in front of the failure's path.
    void AddContext(std::string_view segment);

private:
    bool Need(std::size_t count);
    bool ReadHeaderByte(std::uint8_t& byte);
    std::uint64_t ReadBigEndian(std::size_t width);
    bool ReadLength(std::size_t width, std::uint32_t& length);
    bool ReadSizedBody(std::uint32_t length, const std::uint8_t*& body);
    bool FailType(std::string_view expected, std::uint8_t found, std::size_t at);

    std::span<const std::uint8_t> data_;
    ReadLimits limits_;
    std::uint64_t reserved_ = 0;
    std::size_t pos_ = 0;
    bool failed_ = false;
    CodecError error_;
};

}  // namespace Trelix6
