#pragma once

#include <cstdint>

namespace Trelix6 {

// What a toast shows: the text of a localisation key, a picture only, or a string as it is.
enum class NotificationType : std::int32_t { LOCTEXT = 0, LOCIMAGE = 1, KEYISTEXT = 2 };

}  // namespace Trelix6
