#pragma once

#include <string>
#include <vector>

#include "data/manager/RawDataBytesCollection.h"

namespace Trelix6 {

// The ball asset: sprites (ViewDict by SpritePath), skeleton data (SpineDict by SpinePath)
// and particle templates (ParticleDict by ParticlePath).
struct RawBallDataBytesCollection : RawDataBytesCollection {
    std::vector<std::string> SpineKeys;
    std::vector<std::string> SpineValues;
    OrderedDictionary<std::string, std::string> SpineDict;
    std::vector<std::string> ParticleKeys;
    std::vector<std::string> ParticleValues;
    OrderedDictionary<std::string, std::string> ParticleDict;
};

}  // namespace Trelix6
