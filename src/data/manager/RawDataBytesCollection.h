#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/containers/OrderedDictionary.h"

namespace Trelix6 {

// One data asset of the data manager: the bytes of one table (plain MessagePack) and the
// parallel key and resource lists from which the view lookup is built. Resources are named
// by their resource path.
struct RawDataBytesCollection {
    std::string ResourcePath;  // where Bytes were read from
    std::vector<std::uint8_t> Bytes;
    std::vector<std::string> ViewKeys;
    std::vector<std::string> ViewValues;

    // Built at load: ViewKeys[k] -> ViewValues[k].
    OrderedDictionary<std::string, std::string> ViewDict;
};

}  // namespace Trelix6
