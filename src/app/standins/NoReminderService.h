#pragma once

#include "app/ports/IReminderService.h"

namespace Trelix6 {

// No notifications on this platform: clearing and scheduling only log.
class NoReminderService : public IReminderService {
public:
    void ClearShowing() override {}
    void ClearAll() override {}
    void SetPush() override;
};

}  // namespace Trelix6
