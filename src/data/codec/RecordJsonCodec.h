#pragma once

#include <nlohmann/json.hpp>

#include "data/codec/DecodeResult.h"
#include "data/codec/RecordMember.h"

namespace Trelix6 {

// The data tool's JSON form of every stored record type (see RecordJson.h for the form).
class RecordJsonCodec {
public:
    // JSON null for a null record.
    template <StoredRecord T>
    static nlohmann::json ToJson(const T* record);

    // A failure names the member path (for example "DataArray[2].Price").
    template <StoredRecord T>
    static DecodeResult<T> FromJson(const nlohmann::json& json);
};

}  // namespace Trelix6
