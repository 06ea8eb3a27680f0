#pragma once

#include <string>
#include <vector>

#include "data/manager/RawDataBytesCollection.h"

namespace Trelix6 {

// The brick asset: brick templates (ViewDict, keyed by BlockData.ResourcePath) and menu
// preview templates (PreviewDict, keyed by BlockData.PreviewPath).
struct RawBlockDataBytesCollection : RawDataBytesCollection {
    std::vector<std::string> PreviewKeys;
    std::vector<std::string> PreviewValues;
    OrderedDictionary<std::string, std::string> PreviewDict;
};

}  // namespace Trelix6
