#pragma once

#include "app/ports/IBannerFeed.h"

namespace Trelix6 {

// No banner feed: no request, no banners.
class NoBannerFeed : public IBannerFeed {
public:
    void Init() override {}
};

}  // namespace Trelix6
