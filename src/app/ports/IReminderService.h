#pragma once

namespace Trelix6 {

// Reminder notifications as the title sequence uses them.
class IReminderService {
public:
    virtual ~IReminderService() = default;
    virtual void ClearShowing() = 0;
    virtual void ClearAll() = 0;
    // Schedules the seven reminders again.
    virtual void SetPush() = 0;
};

}  // namespace Trelix6
