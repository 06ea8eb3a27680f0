#pragma once

#include <functional>
#include <string>

#include "screens/menu/settings/SettingsContext.h"

namespace Trelix6 {

// Wires the settings and the small menu pop-ups to the application: the registry, the
// input blocker, the scene state messages, the first player's report and event, the
// reminders, the banner and the platform's pages.
class SettingsWiring {
public:
    using Instantiate = std::function<engine::GameObject*(const std::string& templateName, engine::GameObject& parent)>;

    static SettingsContext MakeSettingsContext(Instantiate instantiate);
};

}  // namespace Trelix6
