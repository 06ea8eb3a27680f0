#pragma once

#include <optional>
#include <string>

#include "engine/base/SystemLanguage.h"

namespace Trelix6 {

// What the device tells about itself.
class IDeviceInfo {
public:
    using SystemLanguage = Net::Orvane::Localization::SystemLanguage;
    virtual ~IDeviceInfo() = default;
    // The country code as the platform gives it; may be empty.
    virtual std::string CountryCode() = 0;
    // The system language when the platform knows it.
    virtual std::optional<SystemLanguage> SystemLanguageOf() = 0;
    // The platform helper's language code ("hi", "fa", ...), asked when the system
    // language is unknown.
    virtual std::string HelperLanguageCode() = 0;
};

}  // namespace Trelix6
