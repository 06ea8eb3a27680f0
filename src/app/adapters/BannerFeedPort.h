#pragma once

#include "app/ports/IBannerFeed.h"

namespace Trelix6 {

// The application flow's view of the banner feed.
class BannerFeedPort : public IBannerFeed {
public:
    void Init() override;
};

}  // namespace Trelix6
