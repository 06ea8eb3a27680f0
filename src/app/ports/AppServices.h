#pragma once

#include <memory>
#include <string>

#include "app/ports/IAdService.h"
#include "app/ports/IAnalyticsSink.h"
#include "app/ports/IBannerFeed.h"
#include "app/ports/ICloudSaveService.h"
#include "app/ports/IDeviceInfo.h"
#include "app/ports/IReminderService.h"
#include "app/ports/IReportQueue.h"

namespace Trelix6 {

// The outside services the application flow talks to. Every member is set; on the desktop
// the platform behind them is a stand-in.
struct AppServices {
    std::shared_ptr<IAdService> Ads;
    std::shared_ptr<IReminderService> Reminders;
    std::shared_ptr<ICloudSaveService> CloudSave;
    std::shared_ptr<IBannerFeed> BannerFeed;
    std::shared_ptr<IReportQueue> Reports;
    std::shared_ptr<IAnalyticsSink> Analytics;
    std::shared_ptr<IDeviceInfo> Device;
    // The application identifier sent with reports.
    std::string ApplicationIdentifier;
};

}  // namespace Trelix6
