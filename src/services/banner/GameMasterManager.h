#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "services/banner/BannerInfo.h"

namespace engine {
class FileStore;
class HttpClient;
}  // namespace engine

namespace Trelix6 {

struct GameMasterManagerContext {
    std::shared_ptr<engine::HttpClient> Http;
    std::shared_ptr<engine::FileStore> Files;  // its cache folder holds the list and the images
    std::string BannerHost;                    // base address; empty: offline
    std::string ApplicationIdentifier;
    std::function<std::string()> CountryCode;
    std::chrono::milliseconds RequestTimeout{30000};
    std::chrono::milliseconds ImageTimeout{30000};
    std::size_t ImageMaxBytes = 5u * 1024u * 1024u;
};

// The banner feed of the stage list: the list from the banner host once per start, kept
// in a cache file, the images downloaded one at a time, and the banner to show.
class GameMasterManager : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "GameMasterManager";
    static constexpr const char* kCacheFileName = "/ovgm.bin";
    static constexpr const char* kRequestPath = "/api/HouseBannerGet_TX6";
    static constexpr const char* kMarketDiv = "AOS";

    static void Configure(GameMasterManagerContext context);
    static GameMasterManager& Instance();
    static bool HasInstance();
    static void ResetForTests();

    static std::filesystem::path kGameMasterFilePath();
    static std::string kGameMasterRequestURL();
    static const engine::FileStore* Files();

    void Init();

    std::shared_ptr<GameMasterInfo> TheGameMasterInfo;
    std::optional<BannerInfo> TheActiveBanner;

    bool IsFeedDone() const { return feedDone_; }
    bool IsDownloading() const { return _isBannerTextureDownloading; }
    std::size_t QueuedDownloads() const { return _loadBannerQueue.size(); }

    // The body of the list request, members in order.
    static std::string RequestBody(const std::string& bundleId, const std::string& nation);
    // The reply's banners; an empty list for a reply without them or with a malformed entry;
    // nullopt when the reply is no JSON at all.
    static std::optional<std::vector<BannerInfo>> ParseReply(const std::string& text);

    void onCreate() override;
    void update() override;

private:
    engine::Routine FeedRoutine();
    void ReadCache();
    void CheckNLoadGameMaster(bool write);
    void StartDownload(BannerInfo banner);
    void ChooseActiveBanner();

    std::deque<BannerInfo> _loadBannerQueue;
    bool _isBannerTextureDownloading = false;
    std::int32_t _activeBannerIndex = -1;
    bool _nextBannerRequesting = false;
    bool feedDone_ = false;
};

}  // namespace Trelix6
