#pragma once

#include <memory>
#include <optional>

#include "data/codec/CodecError.h"

namespace Trelix6 {

// The outcome of a read: the record (null when the input holds nil) or the error. A failed
// read never carries a record.
template <class T>
struct DecodeResult {
    std::shared_ptr<T> Record;
    std::optional<CodecError> Error;

    bool Ok() const { return !Error.has_value(); }
};

}  // namespace Trelix6
