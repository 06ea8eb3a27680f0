/*
 * Parses the command-line flags of the outside services, one flag per call. A value is written
 * into the options before it is checked, so a refused one is still in the struct when false comes
 * back. The two address flags share one helper that trims and checks the stored string in place.
 */
#include "app/boot/ServiceOptions.h"

#include "services/banner/BannerInfo.h"
#include "services/desktop/DesktopAdSdk.h"

namespace Trelix6 {

namespace {

// A base address: http or https, no trailing slash (the paths start with one).
bool BaseAddress(const std::string& flag, std::string& url, std::string& error) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    if (url.empty() || BannerInfo::IsWebAddress(url)) return true;
    error = flag + " needs an http:// or https:// address, not \"" + url + "\"";
    return false;
}

}  // namespace

std::optional<bool> ServiceOptions::Parse(const std::string& flag, const std::function<bool(std::string&)>& value,
                                          ServiceOptions& o, std::string& error) {
    if (flag == "--ads") {
        if (!value(o.Ads)) return false;
        if (!Net::Orvane::Service::DesktopAdSdk::ModeOf(o.Ads)) {
            error = "--ads needs auto, manual, none or fail-init, not \"" + o.Ads + "\"";
            return false;
        }
        return true;
    }
    if (flag == "--cloud") {
        if (!value(o.Cloud)) return false;
        if (o.Cloud != "file" && o.Cloud != "off") {
            error = "--cloud needs file or off, not \"" + o.Cloud + "\"";
            return false;
        }
        return true;
    }
    // The && stops at a value that could not be read, so an older address is not trimmed or
    // reported in its place.
    if (flag == "--api-url") return value(o.ApiUrl) && BaseAddress(flag, o.ApiUrl, error);
    if (flag == "--banner-url") return value(o.BannerUrl) && BaseAddress(flag, o.BannerUrl, error);
    return std::nullopt;
}

}  // namespace Trelix6
