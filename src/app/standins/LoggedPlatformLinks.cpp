/*
 * Turns each share or page request into one info log line; nothing is opened, and the caller gets
 * no result.
 */
#include "app/standins/LoggedPlatformLinks.h"

#include "engine/base/Log.h"

namespace Trelix6 {

void LoggedPlatformLinks::ShareText(const std::string& chooserTitle, const std::string& subject, const std::string& text) {
    engine::Log::info("share (" + chooserTitle + "): \"" + subject + "\" " + text);
}

void LoggedPlatformLinks::OpenPage(const std::string& address) { engine::Log::info("open page: " + address); }

}  // namespace Trelix6
