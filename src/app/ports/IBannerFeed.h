#pragma once

namespace Trelix6 {

// The cross-promotion banner feed; the title sequence starts its request.
class IBannerFeed {
public:
    virtual ~IBannerFeed() = default;
    virtual void Init() = 0;
};

}  // namespace Trelix6
