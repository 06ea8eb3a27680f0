#pragma once

#include <functional>
#include <string>
#include <vector>

#include "play/controller/IGameManagerServices.h"
#include "play/world/IPlayServices.h"

namespace Trelix6 {

// The services of play without devices or network: input blocks are counted, reports and
// analytics are recorded, sounds are listed and no rewarded ad is ever ready. The play side
// comes first: a brick's sound per hit then reaches PlaySFX without an adjusting thunk.
class HeadlessGameManagerServices : public IPlayServices, public IGameManagerServices {
public:
    // Sounds are only listed, so none is asked for while listing is off.
    HeadlessGameManagerServices() { SetSoundSwitch(&RecordSounds); }
    struct LevelEnd {
        GameModeType Mode;
        bool IsSuccess;
        bool IsFirstTouch;
        int Value;
    };

    // IGameManagerServices
    void SetPreventEmpty(bool prevent) override;
    void LevelSet(const StageResultReport& report, std::function<void(bool)> onComplete) override;
    void LogEventLevelStart(GameModeType mode, int value) override { LevelStarts.push_back({mode, false, false, value}); }
    void LogEventLevelEnd(GameModeType mode, bool isSuccess, bool isFirstTouch, int value) override {
        LevelEnds.push_back({mode, isSuccess, isFirstTouch, value});
    }
    void LogEventLevelItem(int value) override { LevelItems.push_back(value); }
    std::string ApplicationIdentifier() const override { return BundleID; }
    std::string GetCountryCode() const override { return CountryCode; }

    // IPlayServices
    void PlaySFX(int id) override {
        if (RecordSounds) Sounds.push_back(id);
    }
    bool IsRewardedAdShowable() const override { return RewardedAdReady; }

    std::string BundleID = "net.orvane.trelix";
    std::string CountryCode = "AA";
    bool RewardedAdReady = false;
    bool RecordSounds = false;

    int PreventCount = 0;  // blocks not yet lifted
    int UnbalancedUnblocks = 0;
    std::vector<StageResultReport> Reports;
    std::vector<std::function<void(bool)>> Completions;  // the reports' unanswered callbacks
    std::vector<LevelEnd> LevelStarts;
    std::vector<LevelEnd> LevelEnds;
    std::vector<int> LevelItems;
    std::vector<int> Sounds;
};

}  // namespace Trelix6
