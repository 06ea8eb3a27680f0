#pragma once

#include "screens/menu/IPlatformLinks.h"

namespace Trelix6 {

// The desktop has no share sheet or store: a share and a page each log one line.
class LoggedPlatformLinks : public IPlatformLinks {
public:
    void ShareText(const std::string& chooserTitle, const std::string& subject, const std::string& text) override;
    void OpenPage(const std::string& address) override;
};

}  // namespace Trelix6
