/*
 * Feeds the banner display in two passes: first the list cached on disk, then the list from the
 * banner host, which replaces it when the reply parses. Both passes go through
 * CheckNLoadGameMaster, which queues images that are not on disk yet. update() then starts one
 * queued download at a time and, once the feed has raised _nextBannerRequesting, looks for a
 * banner whose image is present. Configure has to run before Init, because the file store, HTTP
 * client and host are read from the shared context.
 */
#include "services/banner/GameMasterManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ProcessSingleton.h"
#include "engine/base/FileStore.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"

namespace Trelix6 {

using engine::Log;

namespace {

engine::SceneSingleton<GameMasterManager> g_instance;
GameMasterManagerContext g_context;

}  // namespace

void GameMasterManager::Configure(GameMasterManagerContext context) { g_context = std::move(context); }

// Creates the carrying object on first use and keeps it across scene changes. A returned reference
// belongs to that object, not to the caller.
GameMasterManager& GameMasterManager::Instance() {
    if (GameMasterManager* m = g_instance.get()) return *m;
    engine::GameObject& go = engine::Engine::get().createObject(kObjectName);
    go.dontDestroyOnLoad();
    GameMasterManager& made = go.addComponent<GameMasterManager>();
    return g_instance.set(made);
}

bool GameMasterManager::HasInstance() { return g_instance.has(); }

void GameMasterManager::ResetForTests() {
    g_instance.reset();
    g_context = {};
}

const engine::FileStore* GameMasterManager::Files() { return g_context.Files.get(); }

std::filesystem::path GameMasterManager::kGameMasterFilePath() {
    if (!g_context.Files) return {};
    // Skips the leading slash of the constant: joining a path with "/ovgm.bin" would discard the
    // cache folder and give a path at the root.
    return g_context.Files->folder(engine::FileFolder::Cache) / (kCacheFileName + 1);
}

std::string GameMasterManager::kGameMasterRequestURL() { return g_context.BannerHost + kRequestPath; }

void GameMasterManager::onCreate() {
    // Registers a component that was added by other means than Instance(). An instance already
    // registered stays.
    if (!g_instance.has()) g_instance.set(*this);
    gameObject().dontDestroyOnLoad();
}

// Starts a new feed pass on each call, so call it once per start, after Configure.
void GameMasterManager::Init() { startRoutine(FeedRoutine()); }

std::string GameMasterManager::RequestBody(const std::string& bundleId, const std::string& nation) {
    // ordered_json keeps the members as written; the plain json type would sort them and put
    // bundle_id first.
    const nlohmann::ordered_json body{{"market_div", kMarketDiv}, {"bundle_id", bundleId}, {"nation", nation}};
    return body.dump();
}

// FeedRoutine depends on the difference between the two empty results: nullopt leaves the cached
// list and its file alone, while an empty list replaces both.
std::optional<std::vector<BannerInfo>> GameMasterManager::ParseReply(const std::string& text) {
    // The false argument turns a syntax error into a discarded value instead of an exception.
    const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    if (reply.is_discarded()) return std::nullopt;
    std::vector<BannerInfo> banners;
    if (!reply.is_object()) return banners;
    const auto resdata = reply.find("RESDATA");
    if (resdata == reply.end() || !resdata->is_object()) return banners;
    const auto list = resdata->find("BANNERS");
    if (list == resdata->end() || !list->is_array()) return banners;
    for (const auto& entry : *list) {
        auto banner = BannerInfo::FromJson(entry);
        // One bad entry drops the whole list: with three entries and a malformed second one, the
        // result is empty, not two banners.
        if (!banner) {
            Log::error("GameMasterManager: a banner of the reply is malformed; no banners this time");
            return std::vector<BannerInfo>{};
        }
        banners.push_back(std::move(*banner));
    }
    return banners;
}

// Leaves TheGameMasterInfo null on any failure. The list is built in a local and published only
// when complete, so a half-read one is never visible. A valid file with no banners still gives a
// non-null, empty list.
void GameMasterManager::ReadCache() {
    TheGameMasterInfo = nullptr;
    const engine::FileStore* files = Files();
    if (!files) return;
    auto read = files->readText(engine::FileFolder::Cache, kCacheFileName);
    if (!read.ok()) return;
    const nlohmann::json doc = nlohmann::json::parse(read.value, nullptr, false);
    // contains comes before the lookup because operator[] on a const json must not be given a
    // missing key.
    if (!doc.is_object() || !doc.contains("TheBanners") || !doc["TheBanners"].is_array()) return;
    auto info = std::make_shared<GameMasterInfo>();
    for (const auto& entry : doc["TheBanners"]) {
        auto banner = BannerInfo::FromJson(entry);
        if (!banner) return;
        info->TheBanners.push_back(std::move(*banner));
    }
    TheGameMasterInfo = std::move(info);
}

// Brings the disk in line with the list in memory. A null list deletes the cache file, so one that
// ReadCache could not use does not stay. With write set, the file is replaced before images are
// queued; after reading the cache, write is false, as the file already holds that list.
void GameMasterManager::CheckNLoadGameMaster(bool write) {
    const engine::FileStore* files = Files();
    if (!files) return;
    if (!TheGameMasterInfo) {
        files->remove(engine::FileFolder::Cache, kCacheFileName);
        return;
    }
    if (write) {
        files->remove(engine::FileFolder::Cache, kCacheFileName);
        nlohmann::json doc{{"TheBanners", nlohmann::json::array()}};
        for (const auto& b : TheGameMasterInfo->TheBanners) doc["TheBanners"].push_back(b.ToJson());
        // A cache that cannot be written only costs the next start its offline list.
        files->writeText(engine::FileFolder::Cache, kCacheFileName, doc.dump());
    }
    for (const auto& b : TheGameMasterInfo->TheBanners) {
        if (!BannerInfo::IsWebAddress(b.banner_url) || b.HasTextureOnDisk()) continue;
        // Compared by address because the address decides the file name: two banners sharing one
        // image need one download.
        const bool queued = std::any_of(_loadBannerQueue.begin(), _loadBannerQueue.end(),
                                        [&](const BannerInfo& q) { return q.banner_url == b.banner_url; });
        if (!queued) _loadBannerQueue.push_back(b);
    }
}

engine::Routine GameMasterManager::FeedRoutine() {
    // The cache comes first so that a list is available while the request runs, or when there is
    // no host at all.
    ReadCache();
    CheckNLoadGameMaster(false);

    if (g_context.BannerHost.empty() || !g_context.Http) {
        Log::error(std::string(kObjectName) + ": Error: no banner host is set");
    } else {
        struct Exchange {
            bool done = false;
            engine::HttpResponse response;
        };
        // Shared with the callback, so an answer arriving after this routine is gone still writes
        // to live memory.
        auto exchange = std::make_shared<Exchange>();
        engine::HttpRequest request;
        request.method = engine::HttpMethod::Post;
        request.url = kGameMasterRequestURL();
        request.headers = {{"Content-Type", "application/json"}};
        // Without a CountryCode callback the nation is sent as "AA".
        request.body = RequestBody(g_context.ApplicationIdentifier,
                                   g_context.CountryCode ? g_context.CountryCode() : std::string("AA"));
        request.timeout = g_context.RequestTimeout;
        g_context.Http->send(std::move(request), [exchange](const engine::HttpResponse& r) {
            // Stored before done is raised, because the loop below reads the response as soon as
            // it sees done.
            exchange->response = r;
            exchange->done = true;
        });
        while (!exchange->done) co_await engine::NextFrame{};
        const engine::HttpResponse& r = exchange->response;
        // A failed request leaves the cached list in place, as does a reply that is not JSON.
        if (r.networkError() || !r.success()) {
            Log::error(std::string(kObjectName) + ": Error: " +
                       (r.networkError() ? r.error : "HTTP " + std::to_string(r.status)));
        } else if (auto banners = ParseReply(r.body)) {
            auto info = std::make_shared<GameMasterInfo>();
            info->TheBanners = std::move(*banners);
            TheGameMasterInfo = std::move(info);
            CheckNLoadGameMaster(true);
        }
    }
    // Raised on failure too, so that a banner from the cache can still be chosen.
    _nextBannerRequesting = true;
    feedDone_ = true;
}

void GameMasterManager::update() {
    if (!_isBannerTextureDownloading && !_loadBannerQueue.empty()) {
        BannerInfo next = std::move(_loadBannerQueue.front());
        _loadBannerQueue.pop_front();
        // StartDownload may refuse the entry without raising the flag; the entry is then gone from
        // the queue and the next one is taken a frame later.
        StartDownload(std::move(next));
    }
    if (_nextBannerRequesting) ChooseActiveBanner();
}

void GameMasterManager::StartDownload(BannerInfo banner) {
    const engine::FileStore* files = Files();
    if (!g_context.Http || !files || !BannerInfo::IsWebAddress(banner.banner_url)) return;
    // Raised before send, so that even an immediate answer clears it afterwards and the queue does
    // not stall.
    _isBannerTextureDownloading = true;
    engine::HttpRequest request;
    request.url = banner.banner_url;
    request.timeout = g_context.ImageTimeout;
    request.maxBytes = g_context.ImageMaxBytes;
    // Written under a temporary name and renamed when whole, so a half image is never chosen.
    request.saveTo = files->folder(engine::FileFolder::Cache) / banner.TextureFileName();
    g_context.Http->send(std::move(request), [this, life = life()](const engine::HttpResponse& r) {
        // The answer may come after this component is destroyed; life is held by the callback
        // itself and must be checked before any member is touched.
        if (!life->alive) return;
        if (!r.success())
            Log::error(std::string(kObjectName) + ": " +
                       (r.networkError() ? r.error : "HTTP " + std::to_string(r.status)));
        // Cleared after a failure as well, so one bad image does not block those behind it.
        _isBannerTextureDownloading = false;
    });
}

// Searches round-robin from the entry after the last one shown. With three banners and index 0,
// where entry 1 is not "Y" and entry 2 has its image, the steps visit 1, then 2, and index 2 is
// stored.
void GameMasterManager::ChooseActiveBanner() {
    if (!TheGameMasterInfo || TheGameMasterInfo->TheBanners.empty()) {
        TheActiveBanner.reset();
        return;  // tried again next frame
    }
    const auto& banners = TheGameMasterInfo->TheBanners;
    const auto n = static_cast<std::int32_t>(banners.size());
    bool anyUsable = false;
    // Running up to n brings the search back to the current banner last, so a lone banner can be
    // picked again.
    for (std::int32_t step = 1; step <= n; ++step) {
        // The starting index -1 gives 0 at the first step, and index 2 of 3 wraps to 0. An index
        // left from a longer list also lands in range: 5 with n = 3 gives 0.
        const std::int32_t i = ((_activeBannerIndex + step) % n + n) % n;
        const BannerInfo& b = banners[static_cast<std::size_t>(i)];
        if (b.use_yn != "Y") continue;
        anyUsable = true;
        if (!b.HasTextureOnDisk()) continue;
        TheActiveBanner = b;
        _activeBannerIndex = i;
        _nextBannerRequesting = false;
        return;
    }
    // With no entry marked "Y", the banner shown so far is withdrawn.
    if (!anyUsable) TheActiveBanner.reset();
    _nextBannerRequesting = false;
}

}  // namespace Trelix6
