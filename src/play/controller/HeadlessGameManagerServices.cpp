#include "play/controller/HeadlessGameManagerServices.h"

namespace Trelix6 {

void HeadlessGameManagerServices::SetPreventEmpty(bool prevent) {
    if (prevent) {
        ++PreventCount;
    } else if (PreventCount > 0) {
        --PreventCount;
    } else {
        ++UnbalancedUnblocks;
    }
}

void HeadlessGameManagerServices::LevelSet(const StageResultReport& report, std::function<void(bool)> onComplete) {
    Reports.push_back(report);
    // Nothing is sent, so no answer ever comes back.
    Completions.push_back(std::move(onComplete));
}

}  // namespace Trelix6
