#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "data/codec/DecodeResult.h"
#include "data/codec/RecordMember.h"

namespace Trelix6 {

// Reads and writes every stored record type (see RecordTypeList.h) in its MessagePack
// layout. A null record is written as nil and nil reads back as a null record. Reads never
// throw and never hand back a partly read record.
class MessagePackCodec {
public:
    // Plain MessagePack of the record.
    template <StoredRecord T>
    static std::vector<std::uint8_t> Serialize(const T* record);

    // The record in the LZ4 frame (plain when its encoding is below 64 bytes).
    template <StoredRecord T>
    static std::vector<std::uint8_t> SerializeFramed(const T* record);

    // Reads plain MessagePack starting at the first byte; bytes after the record are ignored.
    template <StoredRecord T>
    static DecodeResult<T> Deserialize(std::span<const std::uint8_t> bytes);

    // Reads the LZ4 frame or, when the input is not framed, plain MessagePack.
    template <StoredRecord T>
    static DecodeResult<T> DeserializeFramed(std::span<const std::uint8_t> bytes);

    template <StoredRecord T>
    static std::vector<std::uint8_t> Serialize(const std::shared_ptr<T>& record) {
        return Serialize<T>(record.get());
    }
    template <StoredRecord T>
    static std::vector<std::uint8_t> SerializeFramed(const std::shared_ptr<T>& record) {
        return SerializeFramed<T>(record.get());
    }
};

}  // namespace Trelix6
