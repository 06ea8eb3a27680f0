#pragma once

#include <optional>
#include <string>

#include "app/ports/IDeviceInfo.h"

namespace Trelix6 {

// A desktop device: the country and language come from the command line.
class FixedDeviceInfo : public IDeviceInfo {
public:
    FixedDeviceInfo(std::string country, std::optional<SystemLanguage> language, std::string helperLanguage = {})
        : country_(std::move(country)), language_(language), helper_(std::move(helperLanguage)) {}

    std::string CountryCode() override { return country_; }
    std::optional<SystemLanguage> SystemLanguageOf() override { return language_; }
    std::string HelperLanguageCode() override { return helper_; }

private:
    std::string country_;
    std::optional<SystemLanguage> language_;
    std::string helper_;
};

}  // namespace Trelix6
