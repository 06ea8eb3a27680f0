/*
 * Decodes MessagePack values by hand from a byte span, with a cursor that only moves forward. A
 * typed read takes the header byte, checks that it starts the wanted kind, and takes the payload
 * after a bounds check. Failures end in FailAt, which keeps the first one and makes later reads
 * return false, so callers just pass false upward and add path segments on the way out. Array and
 * map headers also draw on one element budget for the whole read. Skip alone hands the bytes to
 * the msgpack library, with a visitor that limits size and depth.
 */
#include "data/codec/MessagePackReader.h"

#include <cstring>
#include <limits>
#include <utility>

#include <msgpack.hpp>

namespace Trelix6 {

namespace {

// What kind of value a type byte starts, for error messages.
std::string_view KindOf(std::uint8_t b) {
    // The ranges are tested in ascending order, so each test needs only its upper bound: 0x93
    // fails the first two and is an array.
    if (b <= 0x7F || b >= 0xE0) return "integer";
    if (b <= 0x8F) return "map";
    if (b <= 0x9F) return "array";
    if (b <= 0xBF) return "string";
    switch (b) {
        case 0xC0: return "nil";
        case 0xC1: return "an unused type byte";
        case 0xC2:
        case 0xC3: return "boolean";
        case 0xC4:
        case 0xC5:
        case 0xC6: return "binary";
        case 0xC7:
        case 0xC8:
        case 0xC9: return "extension";
        case 0xCA: return "float 32";
        case 0xCB: return "float 64";
        case 0xD9:
        case 0xDA:
        case 0xDB: return "string";
        case 0xDC:
        case 0xDD: return "array";
        case 0xDE:
        case 0xDF: return "map";
        default: break;
    }
    if (b >= 0xCC && b <= 0xD3) return "integer";
    return "extension";  // fixext 1 to 16
}

// Walks one value for Skip: rejects containers that claim more elements than bytes are
// left and nesting deeper than any stored record uses.
class SkipVisitor : public msgpack::null_visitor {
public:
    // Takes the bytes left when the skip starts; every container in the skipped value is measured
    // against that same figure.
    SkipVisitor(std::size_t available) : available_(available) {}

    bool start_array(std::uint32_t count) { return Enter(count); }
    bool end_array() { return Leave(); }
    // Keys and values count separately, so 3 entries enter as 6. The count is widened first
    // because doubling 0x80000000 in 32 bits would give 0.
    bool start_map(std::uint32_t count) { return Enter(static_cast<std::uint64_t>(count) * 2); }
    bool end_map() { return Leave(); }
    // The offset counts from where the parse began, not from the start of the input; Skip adds its
    // own position.
    void parse_error(std::size_t, std::size_t at) {
        problem_ = "malformed value";
        at_ = at;
    }
    void insufficient_bytes(std::size_t, std::size_t at) {
        problem_ = "input ends inside a value";
        at_ = at;
    }

    // An empty problem means that neither error callback ran and the parse stopped because Enter
    // returned false. The offset is then still 0, so the error points at the start of the skipped
    // value.
    std::string Problem() const { return problem_.empty() ? std::string("value too large or too deep") : problem_; }
    std::size_t At() const { return at_; }

private:
    static constexpr int kMaxDepth = 256;

    // The size is tested first, so only an accepted container adds a level. The 256th nested level
    // passes and the 257th fails.
    bool Enter(std::uint64_t elements) {
        if (elements > available_ || ++depth_ > kMaxDepth) return false;
        return true;
    }
    bool Leave() {
        --depth_;
        return true;
    }

    std::size_t available_;
    int depth_ = 0;
    std::string problem_;
    std::size_t at_ = 0;
};

}  // namespace

bool MessagePackReader::Fail(std::string message) { return FailAt(std::move(message), pos_); }

bool MessagePackReader::FailAt(std::string message, std::size_t offset) {
    // Later failures are dropped, so the message and offset stay those of the first cause.
    if (!failed_) {
        failed_ = true;
        error_.Message = std::move(message);
        error_.Offset = static_cast<std::int64_t>(offset);
    }
    return false;
}

// Segments arrive innermost first while the callers unwind. A dot is needed only before a name:
// "[3]", then "Items", then "Owner" builds "Items[3]" and then "Owner.Items[3]".
void MessagePackReader::AddContext(std::string_view segment) {
    if (error_.Path.empty() || error_.Path.front() == '[') {
        error_.Path.insert(0, segment);
    } else {
        error_.Path.insert(0, std::string(segment) + ".");
    }
}

// The offset is passed in because the cursor has already moved past the header byte that is being
// reported.
bool MessagePackReader::FailType(std::string_view expected, std::uint8_t found, std::size_t at) {
    std::string message = "expected ";
    message += expected;
    message += ", found ";
    message += KindOf(found);
    return FailAt(std::move(message), at);
}

// The failed flag is tested before the size, which is what stops every header read after a
// failure. The cursor does not move here.
bool MessagePackReader::Need(std::size_t count) {
    if (failed_) return false;
    if (Remaining() < count) return Fail("input ends early");
    return true;
}

bool MessagePackReader::ReadHeaderByte(std::uint8_t& byte) {
    if (!Need(1)) return false;
    byte = data_[pos_++];
    return true;
}

// Does no bounds check, so Need(width) must have succeeded first. The bytes 0x01 0x2C give 0x012C,
// which is 300.
std::uint64_t MessagePackReader::ReadBigEndian(std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | data_[pos_ + i];
    pos_ += width;
    return value;
}

bool MessagePackReader::ReadLength(std::size_t width, std::uint32_t& length) {
    if (!Need(width)) return false;
    length = static_cast<std::uint32_t>(ReadBigEndian(width));
    return true;
}

bool MessagePackReader::ReadSizedBody(std::uint32_t length, const std::uint8_t*& body) {
    // Checked before the cursor moves, since Remaining would wrap around if it passed the end. A
    // length of 0 is accepted even at the end of the input.
    if (Remaining() < length) return Fail("declared size " + std::to_string(length) + " exceeds the input");
    body = data_.data() + pos_;
    pos_ += length;
    return true;
}

// False is not a failure here: at the end of the input nothing is recorded, and the typed read
// that follows reports the problem.
bool MessagePackReader::TryReadNil() {
    if (failed_ || pos_ >= data_.size() || data_[pos_] != 0xC0) return false;
    ++pos_;
    return true;
}

bool MessagePackReader::ReadArrayHeader(std::uint32_t& count) {
    const std::size_t at = pos_;
    std::uint8_t b;
    if (!ReadHeaderByte(b)) return false;
    // The low four bits of a one-byte header hold the count, so 0x93 starts an array of 3. The
    // longer headers carry it in 2 or 4 bytes.
    if ((b & 0xF0) == 0x90) {
        count = b & 0x0F;
    } else if (b == 0xDC || b == 0xDD) {
        if (!ReadLength(b == 0xDC ? 2 : 4, count)) return false;
    } else {
        return FailType("array", b, at);
    }
    // Every element takes at least one byte.
    if (count > Remaining()) return FailAt("array of " + std::to_string(count) + " elements exceeds the input", at);
    return Reserve(count, at);
}

bool MessagePackReader::ReadMapHeader(std::uint32_t& count) {
    const std::size_t at = pos_;
    std::uint8_t b;
    if (!ReadHeaderByte(b)) return false;
    if ((b & 0xF0) == 0x80) {
        count = b & 0x0F;
    } else if (b == 0xDE || b == 0xDF) {
        // The count is of pairs: 0x82 announces two keys and two values, so at least 4 bytes must
        // follow.
        if (!ReadLength(b == 0xDE ? 2 : 4, count)) return false;
    } else {
        return FailType("map", b, at);
    }
    // Every entry takes at least two bytes.
    if (static_cast<std::uint64_t>(count) * 2 > Remaining()) {
        return FailAt("map of " + std::to_string(count) + " entries exceeds the input", at);
    }
    // An entry is charged as one element, although it holds a key and a value.
    return Reserve(count, at);
}

bool MessagePackReader::Reserve(std::uint64_t count, std::size_t at) {
    if (failed_) return false;
    if (count > limits_.MaxElements) {
        return FailAt("collection of " + std::to_string(count) + " elements exceeds the limit of " +
                          std::to_string(limits_.MaxElements),
                      at);
    }
    // The sum never goes down, so finished collections stay charged. With the default limits, 32
    // collections of 65536 elements use up the 2097152 exactly and one more element fails.
    reserved_ += count;
    if (reserved_ > limits_.TotalElements) {
        return FailAt("record exceeds the read budget of " + std::to_string(limits_.TotalElements) + " elements", at);
    }
    return true;
}

bool MessagePackReader::ReadInt64(std::int64_t& value) {
    const std::size_t at = pos_;
    std::uint8_t b;
    if (!ReadHeaderByte(b)) return false;
    if (b <= 0x7F) {
        value = b;
        return true;
    }
    if (b >= 0xE0) {
        // The byte itself is the two's complement value: 0xFF is -1 and 0xE0 is -32.
        value = static_cast<std::int8_t>(b);
        return true;
    }
    std::size_t width;
    bool isSigned;
    switch (b) {
        case 0xCC: width = 1; isSigned = false; break;
        case 0xCD: width = 2; isSigned = false; break;
        case 0xCE: width = 4; isSigned = false; break;
        case 0xCF: width = 8; isSigned = false; break;
        case 0xD0: width = 1; isSigned = true; break;
        case 0xD1: width = 2; isSigned = true; break;
        case 0xD2: width = 4; isSigned = true; break;
        case 0xD3: width = 8; isSigned = true; break;
        default: return FailType("integer", b, at);
    }
    if (!Need(width)) return false;
    const std::uint64_t raw = ReadBigEndian(width);
    if (!isSigned) {
        // An unsigned value above the signed maximum is refused, as the cast would turn it
        // negative.
        if (raw > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return FailAt("integer out of range", at);
        }
        value = static_cast<std::int64_t>(raw);
        return true;
    }
    // Sign-extend from the stored width.
    const unsigned shift = static_cast<unsigned>(64 - width * 8);
    // Moves the stored sign bit to the top and shifts it back arithmetically. For 0xD0 0x80 the
    // shift is 56 and the result is -128; for 8 bytes it is 0.
    value = static_cast<std::int64_t>(raw << shift) >> shift;
    return true;
}

bool MessagePackReader::ReadInt32(std::int32_t& value) {
    const std::size_t at = pos_;
    std::int64_t wide;
    // Goes through the 64-bit read so that the stored width does not matter, only whether the
    // value fits.
    if (!ReadInt64(wide)) return false;
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max()) {
        return FailAt("integer out of range for a 32-bit member", at);
    }
    value = static_cast<std::int32_t>(wide);
    return true;
}

bool MessagePackReader::ReadBool(bool& value) {
    const std::size_t at = pos_;
    std::uint8_t b;
    if (!ReadHeaderByte(b)) return false;
    if (b == 0xC2 || b == 0xC3) {
        value = b == 0xC3;
        return true;
    }
    return FailType("boolean", b, at);
}

bool MessagePackReader::ReadFloat32(float& value) {
    const std::size_t at = pos_;
    std::uint8_t b;
    if (!ReadHeaderByte(b)) return false;
    // Integers and float 64 are type errors, not converted.
    if (b != 0xCA) return FailType("float 32", b, at);
    if (!Need(4)) return false;
    const auto bits = static_cast<std::uint32_t>(ReadBigEndian(4));
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool MessagePackReader::ReadString(std::string_view& value) {
    const std::size_t at = pos_;
    std::uint8_t b;
    if (!ReadHeaderByte(b)) return false;
    std::uint32_t length;
    if ((b & 0xE0) == 0xA0) {
        length = b & 0x1F;
    } else if (b >= 0xD9 && b <= 0xDB) {
        // The three header bytes map to length fields of 1, 2 and 4 bytes: 0xDA gives 1 << 1,
        // which is 2.
        if (!ReadLength(std::size_t{1} << (b - 0xD9), length)) return false;
    } else {
        return FailType("string", b, at);
    }
    const std::uint8_t* body;
    if (!ReadSizedBody(length, body)) return false;
    value = std::string_view(reinterpret_cast<const char*>(body), length);
    return true;
}

bool MessagePackReader::ReadBinary(std::span<const std::uint8_t>& value) {
    const std::size_t at = pos_;
    std::uint8_t b;
    if (!ReadHeaderByte(b)) return false;
    // A str value is not accepted in place of a bin value, nor the other way round in ReadString.
    if (b < 0xC4 || b > 0xC6) return FailType("binary", b, at);
    std::uint32_t length;
    if (!ReadLength(std::size_t{1} << (b - 0xC4), length)) return false;
    const std::uint8_t* body;
    if (!ReadSizedBody(length, body)) return false;
    value = std::span<const std::uint8_t>(body, length);
    return true;
}

bool MessagePackReader::Skip() {
    if (!Need(1)) return false;
    // Skipped containers are not charged to the read's budget, because nothing is allocated for
    // their elements here.
    SkipVisitor visitor(Remaining());
    std::size_t offset = 0;
    const char* start = reinterpret_cast<const char*>(data_.data() + pos_);
    if (!msgpack::parse(start, Remaining(), offset, visitor)) {
        return FailAt(visitor.Problem(), pos_ + visitor.At());
    }
    // The parser leaves in offset the length of the one value it walked, so the cursor lands on
    // the next value. On failure the cursor stays where it was.
    pos_ += offset;
    return true;
}

}  // namespace Trelix6
