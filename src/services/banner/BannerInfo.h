#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class FileStore;
class Texture;
}  // namespace engine

namespace Trelix6 {

// One cross-promotion banner as the banner host sends it.
struct BannerInfo {
    std::int32_t banner_seq_app = 0;
    std::string market_div;
    std::string bundle_id;
    std::string use_yn;
    std::int32_t sort_period = 0;
    std::string app_url;
    std::string banner_type;
    std::string banner_url;
    std::string target_url;
    std::string start_date;
    std::string expire_date;
    std::string reg_datetime;

    // The image's cache file name: the lowercase hex MD5 of banner_url.
    std::string TextureFileName() const;
    bool HasTextureOnDisk() const;
    // Loads the cached image; false (and a logged error) when it cannot.
    bool Texture(engine::Texture& texture) const;
    // Only http and https addresses are fetched or opened.
    static bool IsWebAddress(const std::string& url);

    nlohmann::json ToJson() const;
    // Members matched by name, absent ones left empty; nullopt when the entry is not an
    // object or a member has the wrong type.
    static std::optional<BannerInfo> FromJson(const nlohmann::json& j);
};

struct GameMasterInfo {
    std::vector<BannerInfo> TheBanners;
};

}  // namespace Trelix6
