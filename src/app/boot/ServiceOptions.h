#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Trelix6 {

// The outside services' command-line settings. With no server address the game is offline.
struct ServiceOptions {
    std::string Ads = "auto";    // auto|manual|none|fail-init
    std::string Cloud = "file";  // file|off
    std::string ApiUrl;          // the game's API host, scheme and host
    std::string BannerUrl;       // the banner host, scheme and host

    // Handles `flag` when it is one of ours (reading its value through `value`): nullopt when
    // it is not ours, else whether it was valid (`error` says why not).
    static std::optional<bool> Parse(const std::string& flag, const std::function<bool(std::string&)>& value,
                                     ServiceOptions& options, std::string& error);
};

}  // namespace Trelix6
