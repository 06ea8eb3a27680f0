#pragma once

#include "app/ports/IReminderService.h"

namespace Trelix6 {

// The application flow's view of the reminder service.
class ReminderServicePort : public IReminderService {
public:
    void ClearShowing() override;
    void ClearAll() override;
    void SetPush() override;
};

}  // namespace Trelix6
