/*
 * Packs MessagePack bytes into an LZ4 extension frame and unpacks them again. Wrap compresses
 * first and fills in the header afterwards, since the header holds the compressed size. Unwrap
 * parses the header, reads the announced plain length, checks it against limits and only then
 * allocates and decompresses. Input that is not such a frame is not an error and is reported
 * through isFramed.
 */
#include "data/codec/Lz4Frame.h"

#include <lz4.h>

#include <limits>
#include <string>

#include "data/codec/MessagePackReader.h"

namespace Trelix6 {

namespace {

void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// The caller must have checked that width bytes exist; width is at most 4, so the result fits.
std::uint32_t GetBigEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | bytes[at + i];
    return value;
}

// Where an extension header at the start of the input puts its type byte and how long its
// payload is; false when the input does not start with an extension.
bool ParseExtensionHeader(std::span<const std::uint8_t> input, std::size_t& typeAt, std::uint32_t& length) {
    if (input.empty()) return false;
    const std::uint8_t b = input[0];
    if (b >= 0xD4 && b <= 0xD8) {  // fixext 1, 2, 4, 8, 16
        typeAt = 1;
        // The type byte encodes the size as a power of two: 0xD6 gives 1 << 2 = 4 bytes.
        length = 1u << (b - 0xD4);
        return input.size() > typeAt;
    }
    if (b >= 0xC7 && b <= 0xC9) {  // ext 8, 16, 32
        // The length field is 1, 2 or 4 bytes wide for 0xC7, 0xC8 and 0xC9. The test below asks
        // for the lead byte, that field and the type byte.
        const std::size_t width = std::size_t{1} << (b - 0xC7);
        if (input.size() < 1 + width + 1) return false;
        length = GetBigEndian(input, 1, width);
        typeAt = 1 + width;
        return true;
    }
    return false;
}

bool Fail(CodecError& error, std::string message, std::size_t offset) {
    error.Message = std::move(message);
    error.Offset = static_cast<std::int64_t>(offset);
    return false;
}

}  // namespace

std::vector<std::uint8_t> Lz4Frame::Wrap(std::vector<std::uint8_t> plain) {
    if (plain.size() < kPlainLimit) return plain;
    const int plainLength = static_cast<int>(plain.size());
    std::vector<std::uint8_t> out;
    // The 11 bytes in front are the header: 0xC9, four length bytes, the type, 0xD2 and four
    // plain-length bytes. The rest is LZ4's worst case, so incompressible data fits too.
    out.resize(11 + static_cast<std::size_t>(LZ4_compressBound(plainLength)));
    const int blockLength =
        LZ4_compress_default(reinterpret_cast<const char*>(plain.data()), reinterpret_cast<char*>(out.data() + 11),
                             plainLength, static_cast<int>(out.size() - 11));
    out.resize(11 + static_cast<std::size_t>(blockLength));
    std::vector<std::uint8_t> header;
    header.reserve(11);
    header.push_back(0xC9);
    // The extension's length also covers the 0xD2 byte and its four length bytes, hence 5 more
    // than the block.
    PutBigEndian32(header, static_cast<std::uint32_t>(blockLength) + 5);
    header.push_back(kExtensionType);
    header.push_back(0xD2);
    PutBigEndian32(header, static_cast<std::uint32_t>(plainLength));
    std::copy(header.begin(), header.end(), out.begin());
    return out;
}

bool Lz4Frame::Unwrap(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& plain, bool& isFramed,
                      CodecError& error) {
    plain.clear();
    isFramed = false;
    std::size_t typeAt = 0;
    std::uint32_t payloadLength = 0;
    // An extension of another type is also treated as plain input and left to the reader.
    if (!ParseExtensionHeader(input, typeAt, payloadLength) || input[typeAt] != kExtensionType) return true;
    isFramed = true;
    const std::size_t payloadAt = typeAt + 1;
    // Subtracting avoids the overflow that adding the claimed length could cause; the header parse
    // ensures payloadAt is not past the end.
    if (payloadLength > input.size() - payloadAt) return Fail(error, "frame extends past the input", 0);
    const auto payload = input.subspan(payloadAt, payloadLength);

    // The reader decodes the length and its position afterwards marks where the LZ4 block starts.
    MessagePackReader reader(payload);
    std::int64_t announced = 0;
    if (!reader.ReadInt64(announced)) {
        error = reader.Error();
        error.Message = "frame length: " + error.Message;
        // The reader counts from the payload, so the offset is moved to count from the input.
        error.Offset += static_cast<std::int64_t>(payloadAt);
        return false;
    }
    if (announced < 0) return Fail(error, "frame announces a negative length", payloadAt);
    if (announced > kMaxPlainLength) {
        return Fail(error, "frame announces " + std::to_string(announced) + " bytes, more than 64 MiB", payloadAt);
    }
    const auto block = payload.subspan(reader.Position());
    if (block.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return Fail(error, "frame block too large", payloadAt + reader.Position());
    }
    // No LZ4 block grows more than about 255-fold; a larger claim cannot be met, so refuse it
    // before allocating for it.
    if (static_cast<std::uint64_t>(announced) > static_cast<std::uint64_t>(block.size()) * 255 + 64) {
        return Fail(error, "LZ4 block of " + std::to_string(block.size()) + " bytes cannot decompress to " +
                               std::to_string(announced) + " bytes",
                    payloadAt + reader.Position());
    }
    plain.resize(static_cast<std::size_t>(announced));
    const int decoded =
        LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()), reinterpret_cast<char*>(plain.data()),
                            static_cast<int>(block.size()), static_cast<int>(plain.size()));
    // Covers LZ4's negative error codes as well as a short result, since announced is not negative
    // here.
    if (decoded != announced) {
        plain.clear();
        return Fail(error, "LZ4 block does not decompress to the announced " + std::to_string(announced) + " bytes",
                    payloadAt + reader.Position());
    }
    return true;
}

}  // namespace Trelix6
