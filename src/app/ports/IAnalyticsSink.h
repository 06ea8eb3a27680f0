#pragma once

#include <functional>
#include <string>

#include "app/ports/AnalyticsParam.h"

namespace Trelix6 {

// The analytics and attribution SDKs.
class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    // The attribution SDK records the build label and starts.
    virtual void Initialize(const std::string& buildVersion) = 0;
    // The dependency check; `done` may run on another thread with the status text
    // ("available" when analytics can be used).
    virtual void CheckDependencies(std::function<void(const std::string& status)> done) = 0;
    virtual void LogEvent(const std::string& name, const AnalyticsParams& params) = 0;
};

}  // namespace Trelix6
