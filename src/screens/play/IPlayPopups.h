#pragma once

#include <functional>
#include <string_view>

namespace Trelix6 {

// The screens that play opens but does not own: the pause and last-chance pop-ups, the
// help pop-ups, the shop, the parade track, the rescue list, the star pass and the rating
// prompt. Each answers whether it is showing, so the heads-up panel's pause check can ask.
class IPlayPopups {
public:
    enum class ShopTab { Gold = 0, Ball = 1 };

    virtual ~IPlayPopups() = default;
    virtual void OpenPause() = 0;
    // Answers through `answer` exactly once per opening (true: the offer was taken).
    virtual void OpenLastChance(std::function<void(bool use)> answer) = 0;
    virtual void OpenIntroHelp() = 0;
    virtual void OpenItemHelp() = 0;
    virtual void OpenShop(ShopTab tab) = 0;
    virtual void OpenParadeReward() = 0;
    virtual void OpenRescueList() = 0;
    virtual void OpenStarPass() = 0;
    virtual void OpenRating() = 0;
    // The heads-up panel's undo and gather-row offers.
    virtual void OnClickUndo() = 0;

    virtual bool IsPauseShown() const = 0;
    virtual bool IsLastChanceShown() const = 0;
    virtual bool IsShopShown() const = 0;
    virtual bool IsRescueListShown() const = 0;
};

}  // namespace Trelix6
