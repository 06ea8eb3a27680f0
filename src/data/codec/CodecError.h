#pragma once

#include <cstdint>
#include <string>

namespace Trelix6 {

// Why a read failed: what was wrong, where in the record (for example
// "DataArray[3].Price") and at which byte of the input, when known.
struct CodecError {
    std::string Message;
    std::string Path;
    std::int64_t Offset = -1;

    // "Path: Message at byte Offset", leaving out what is not known.
    std::string ToString() const;
};

}  // namespace Trelix6
