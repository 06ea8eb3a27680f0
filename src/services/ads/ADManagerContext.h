#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "services/ads/AdSdk.h"

namespace Net::Orvane::Service {

// One ad revenue record for the attribution SDK.
struct AdRevenueRecord {
    std::string MediationPlatform;
    std::string Currency;
    double Revenue = 0.0;
    std::string AdUnitIdentifier;
    std::string NetworkName;
    std::string Placement;
};

struct AdImpressionParam {
    std::string Name;
    std::variant<std::string, double> Value;
    bool operator==(const AdImpressionParam&) const = default;
};

// What the ad service needs from the application. The revenue reports may be made on the
// SDK's thread.
struct ADManagerContext {
    std::shared_ptr<IAdSdk> Sdk;
    std::function<void(const AdRevenueRecord&)> ReportRevenue;
    std::function<void(const std::string& event, const std::vector<AdImpressionParam>& params)> LogImpression;
    // Screen height in pixels, density in dots per inch, height of "Canvas_Main" in canvas units.
    std::function<int()> ScreenHeight;
    std::function<float()> ScreenDpi;
    std::function<float()> MainCanvasHeight;
};

}  // namespace Net::Orvane::Service
