#pragma once

#include <string>

namespace Trelix6 {

// The phone platform's outward links: the share sheet with a subject and a text, and
// opening a web or store page. A platform that refuses may throw; callers catch and log.
class IPlatformLinks {
public:
    virtual ~IPlatformLinks() = default;
    virtual void ShareText(const std::string& chooserTitle, const std::string& subject, const std::string& text) = 0;
    virtual void OpenPage(const std::string& address) = 0;
};

}  // namespace Trelix6
