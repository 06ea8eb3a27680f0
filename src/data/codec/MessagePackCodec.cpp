/*
 * Implements the public read and write templates on top of the record codec and the LZ4 frame.
 * Writing goes from record to plain bytes and then through Wrap; reading goes through Unwrap and
 * then ReadPlain. Both stages of reading turn failures and standard exceptions into a CodecError
 * whose path starts with the record type name.
 */
#include "data/codec/MessagePackCodec.h"

#include <exception>
#include <string>

#include "data/codec/AllRecords.h"
#include "data/codec/Lz4Frame.h"
#include "data/codec/MessagePackRecordCodec.h"
#include "data/codec/RecordTypeList.h"

namespace Trelix6 {

namespace {

template <class T>
DecodeResult<T> ReadPlain(std::span<const std::uint8_t> bytes) {
    DecodeResult<T> result;
    try {
        MessagePackReader reader(bytes);
        std::shared_ptr<T> record;
        // True with a null record means the input held nil, which is a success.
        if (msgpack_records::ReadRecord(reader, record)) {
            result.Record = std::move(record);
        } else {
            result.Error = reader.Error();
            // "DataArray[3].Price" in a BlockDataCollection becomes
            // "BlockDataCollection.DataArray[3].Price"; an empty path becomes the type name alone,
            // without a dot.
            result.Error->Path.insert(0, std::string(T::kTypeName) + (result.Error->Path.empty() ? "" : "."));
        }
    } catch (const std::exception& e) {
        result.Error = CodecError{std::string("read failed: ") + e.what(), std::string(T::kTypeName), -1};
    }
    return result;
}

}  // namespace

template <StoredRecord T>
std::vector<std::uint8_t> MessagePackCodec::Serialize(const T* record) {
    std::vector<std::uint8_t> out;
    MessagePackWriter writer(out);
    if (record) {
        msgpack_records::WriteRecord(writer, *record);
    } else {
        writer.WriteNil();
    }
    return out;
}

template <StoredRecord T>
std::vector<std::uint8_t> MessagePackCodec::SerializeFramed(const T* record) {
    // Short output passes through Wrap unchanged, so the result is not necessarily framed.
    return Lz4Frame::Wrap(Serialize<T>(record));
}

template <StoredRecord T>
DecodeResult<T> MessagePackCodec::Deserialize(std::span<const std::uint8_t> bytes) {
    return ReadPlain<T>(bytes);
}

template <StoredRecord T>
DecodeResult<T> MessagePackCodec::DeserializeFramed(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> plain;
    bool isFramed = false;
    CodecError frameError;
    try {
        if (!Lz4Frame::Unwrap(bytes, plain, isFramed, frameError)) {
            frameError.Path = std::string(T::kTypeName);
            return DecodeResult<T>{nullptr, frameError};
        }
    } catch (const std::exception& e) {
        return DecodeResult<T>{nullptr, CodecError{std::string("frame read failed: ") + e.what(),
                                                   std::string(T::kTypeName), -1}};
    }
    // Unwrap leaves plain empty for unframed input, so the original bytes are read.
    if (!isFramed) return ReadPlain<T>(bytes);
    DecodeResult<T> result = ReadPlain<T>(plain);
    // The offset then counts within the decompressed bytes and not the input, which the added text
    // makes clear.
    if (result.Error) result.Error->Message += " (in the decompressed record)";
    return result;
}

#define TRELIX_INSTANTIATE_CODEC(T)                                                                  \
    template std::vector<std::uint8_t> MessagePackCodec::Serialize<T>(const T*);                     \
    template std::vector<std::uint8_t> MessagePackCodec::SerializeFramed<T>(const T*);               \
    template DecodeResult<T> MessagePackCodec::Deserialize<T>(std::span<const std::uint8_t>);        \
    template DecodeResult<T> MessagePackCodec::DeserializeFramed<T>(std::span<const std::uint8_t>);

// The template bodies are visible only in this source, so each record type is instantiated here. A
// type left out of the list would compile in its callers but fail to link.
TRELIX_FOR_EACH_RECORD(TRELIX_INSTANTIATE_CODEC)

#undef TRELIX_INSTANTIATE_CODEC

}  // namespace Trelix6
