#pragma once

namespace Net::Orvane::Localization {

// Told when the current language changes.
class ILanguageChange {
public:
    virtual ~ILanguageChange() = default;
    virtual void OnLanguageChange() = 0;
};

}  // namespace Net::Orvane::Localization
