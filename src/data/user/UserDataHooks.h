#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/SystemLanguage.h"

namespace Trelix6 {

// What the player record asks of the layers above it. The application fills these in;
// an empty hook is skipped (no sound switch, no ad, English).
struct UserDataHooks {
    using SystemLanguage = Net::Orvane::Localization::SystemLanguage;

    // The sound manager's music and effect switches, run before the switch is stored.
    std::function<void(bool on)> SetMusicOn;
    std::function<void(bool on)> SetEffectsOn;

    // Starts the request-queue sender (NetworkHelper.Init) after every load.
    std::function<void()> StartRequestSender;

    // The ad service's interstitial slot: whether an ad is ready, and showing one that runs
    // onClose once when it closes.
    std::function<bool()> IsInterstitialReady;
    std::function<void(std::function<void()> onClose)> ShowInterstitial;

    // Languages: the device language, the stored keyword of each offered language and back,
    // and the refresh of every live localised label after a change.
    std::function<SystemLanguage()> DeviceLanguage;
    std::function<std::optional<SystemLanguage>(std::string_view keyword)> LanguageOfKeyword;
    std::function<std::optional<std::string>(SystemLanguage language)> KeywordOfLanguage;
    std::function<void()> LanguageChanged;
};

}  // namespace Trelix6
