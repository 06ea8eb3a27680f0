#pragma once

#include <cstdint>
#include <functional>

namespace Trelix6 {

// Development stage loads from the stage-editor server, which the development tools above
// play provide; the play controller forwards its web starts to them.
class IWebStageLoads {
public:
    virtual ~IWebStageLoads() = default;
    virtual void WebStartStage(std::int32_t stageIndex, std::function<void()> onCompleteAction) = 0;
    virtual void WebStartRescue() = 0;
};

}  // namespace Trelix6
