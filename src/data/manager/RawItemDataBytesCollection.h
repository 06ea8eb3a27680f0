#pragma once

#include <string>
#include <vector>

#include "data/manager/RawDataBytesCollection.h"

namespace Trelix6 {

// The item asset: item icons (ViewDict by ItemData.SpritePath). The particle lists are
// carried but nothing reads them.
struct RawItemDataBytesCollection : RawDataBytesCollection {
    std::vector<std::string> ParticleKeys;
    std::vector<std::string> ParticleValues;
};

}  // namespace Trelix6
