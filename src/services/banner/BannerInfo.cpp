/*
 * Turns banner entries between JSON and the struct and ties each banner to its image file in the
 * cache folder. The file name is derived from banner_url alone, so the disk check, the image load
 * and the downloader reach the same file without storing a path. ToJson and FromJson use the same
 * member names, which lets the cached list be read back through the same checks as the server's
 * reply.
 */
#include "services/banner/BannerInfo.h"

#include "engine/base/FileStore.h"
#include "engine/base/Log.h"
#include "framework/halcyx/HalcyxHelper.h"
#include "services/banner/GameMasterManager.h"

namespace Trelix6 {

std::string BannerInfo::TextureFileName() const { return Net::Orvane::Halcyx::HalcyxHelper::Md5Sum(banner_url); }

// Tests only that the file is there, not that it decodes. Without a configured file store the
// answer is false.
bool BannerInfo::HasTextureOnDisk() const {
    const engine::FileStore* files = GameMasterManager::Files();
    return files && files->exists(engine::FileFolder::Cache, "/" + TextureFileName(), engine::NameOrigin::Outside);
}

bool BannerInfo::Texture(engine::Texture& texture) const {
    const engine::FileStore* files = GameMasterManager::Files();
    return files && Net::Orvane::Halcyx::HalcyxHelper::LoadTextureToFile(*files, TextureFileName(), texture);
}

bool BannerInfo::IsWebAddress(const std::string& url) {
    auto starts = [&](const char* scheme) {
        const std::string s(scheme);
        if (url.size() <= s.size()) return false;
        for (std::size_t i = 0; i < s.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

// A key changed here must change in FromJson too; otherwise the field silently comes back with its
// default from the cache.
nlohmann::json BannerInfo::ToJson() const {
    return {{"banner_seq_app", banner_seq_app}, {"market_div", market_div},   {"bundle_id", bundle_id},
            {"use_yn", use_yn},                 {"sort_period", sort_period}, {"app_url", app_url},
            {"banner_type", banner_type},       {"banner_url", banner_url},   {"target_url", target_url},
            {"start_date", start_date},         {"expire_date", expire_date}, {"reg_datetime", reg_datetime}};
}

std::optional<BannerInfo> BannerInfo::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    BannerInfo b;
    // Cleared by either helper on a bad member; one bad member rejects the whole entry at the end.
    bool ok = true;
    auto text = [&](const char* name, std::string& out) {
        auto it = j.find(name);
        if (it == j.end() || it->is_null()) return;
        if (!it->is_string()) {
            ok = false;
            return;
        }
        out = it->get<std::string>();
    };
    auto number = [&](const char* name, std::int32_t& out) {
        auto it = j.find(name);
        if (it == j.end() || it->is_null()) return;
        // The type is tested first because get would throw on a string. The range test stops
        // narrowing: 3000000000 is refused, and so is 5.0, which is parsed as a float.
        if (!it->is_number_integer() || it->get<std::int64_t>() < INT32_MIN || it->get<std::int64_t>() > INT32_MAX) {
            ok = false;
            return;
        }
        out = it->get<std::int32_t>();
    };
    number("banner_seq_app", b.banner_seq_app);
    text("market_div", b.market_div);
    text("bundle_id", b.bundle_id);
    text("use_yn", b.use_yn);
    number("sort_period", b.sort_period);
    text("app_url", b.app_url);
    text("banner_type", b.banner_type);
    text("banner_url", b.banner_url);
    text("target_url", b.target_url);
    text("start_date", b.start_date);
    text("expire_date", b.expire_date);
    text("reg_datetime", b.reg_datetime);
    if (!ok) return std::nullopt;
    return b;
}

}  // namespace Trelix6
