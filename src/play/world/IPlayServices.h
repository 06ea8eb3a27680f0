#pragma once

namespace Trelix6 {

// Sound and ad queries of play.
class IPlayServices {
public:
    virtual ~IPlayServices() = default;
    virtual void PlaySFX(int id) = 0;
    // The first rewarded-ad slot has an ad ready.
    virtual bool IsRewardedAdShowable() const = 0;
};

}  // namespace Trelix6
