/*
 * Converts stored records to and from JSON by handing the work to the json_records templates, and
 * turns decoding failures, thrown exceptions included, into a DecodeResult. The template bodies
 * live in this source, so other sources can use only the record types that the list at the end
 * instantiates.
 */
#include "data/codec/RecordJsonCodec.h"

#include <exception>
#include <string>

#include "data/codec/AllRecords.h"
#include "data/codec/JsonRecordCodec.h"
#include "data/codec/RecordTypeList.h"

namespace Trelix6 {

template <StoredRecord T>
nlohmann::json RecordJsonCodec::ToJson(const T* record) {
    return record ? json_records::RecordToJson(*record) : nlohmann::json(nullptr);
}

template <StoredRecord T>
DecodeResult<T> RecordJsonCodec::FromJson(const nlohmann::json& json) {
    DecodeResult<T> result;
    try {
        json_records::JsonError error;
        std::shared_ptr<T> record;
        if (json_records::RecordFromJson(json, record, error)) {
            result.Record = std::move(record);
        } else {
            result.Error = CodecError{error.Message, error.Path, -1};
        }
    } catch (const std::exception& e) {
        // The path stays empty here, since a caught exception does not say which member it came
        // from.
        result.Error = CodecError{std::string("JSON conversion failed: ") + e.what(), {}, -1};
    }
    return result;
}

#define TRELIX_INSTANTIATE_JSON(T)                                          \
    template nlohmann::json RecordJsonCodec::ToJson<T>(const T*);           \
    template DecodeResult<T> RecordJsonCodec::FromJson<T>(const nlohmann::json&);

TRELIX_FOR_EACH_RECORD(TRELIX_INSTANTIATE_JSON)

#undef TRELIX_INSTANTIATE_JSON

}  // namespace Trelix6
