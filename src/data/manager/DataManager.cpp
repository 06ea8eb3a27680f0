/*
 * Loads the game's data tables and answers from them: brick colours, Infinity rows and stage maps.
 * The first Instance() call builds the manager from the configured context, subscribes to the
 * player record's load event, reads the raw bytes named by the manifest, decodes them and builds
 * the lookups. Configure must come before that call, since the context is copied there. The stage
 * table has variants and is decoded again when the player record names one. A table that cannot be
 * read is logged and replaced by an empty one, so loading carries on.
 */
#include "data/manager/DataManager.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/codec/MessagePackCodec.h"
#include "data/manager/StageMapReader.h"
#include "data/save/UnifiedInventoryItemType.h"
#include "data/user/UserData.h"
#include "engine/base/Log.h"
#include "engine/base/ResourceStore.h"
#include "engine/ProcessSingleton.h"

namespace Trelix6 {

namespace {

using engine::Log;
using Lang = Net::Orvane::Localization::SystemLanguage;

// Process-wide state behind the static methods. A loadedToken of 0 means that no handler is
// registered on the player record's load event.
struct Globals {
    engine::OwnedSingleton<DataManager> instance;
    DataManagerContext context;
    bool asyncLoadCompleted = false;
    engine::EventToken loadedToken = 0;
};

Globals& G() {
    // A function-local static is built on first use, so callers do not depend on the order in
    // which static objects are initialised.
    static Globals globals;
    return globals;
}

// Every table row array is present after a load, so callers index without null checks.
template <class Row>
void Ensure(std::optional<std::vector<Row>>& rows) {
    if (!rows) rows.emplace();
}

// ReadTable picks the overload by table type. An optional array that other code dereferences
// without a check has to be filled in here.
void Complete(BlockDataCollection& c) { Ensure(c.DataArray); }
void Complete(BlockColorDataCollection& c) { Ensure(c.DataArray); }
void Complete(BallDataCollection& c) {
    Ensure(c.DataArray);
    Ensure(c.RawIndices);
}
void Complete(GameSettingDataCollection& c) {
    // A default settings record stands in when the table has none, so DataSingle can be
    // dereferenced after a load.
    if (!c.DataSingle) c.DataSingle = std::make_shared<GameSettingData>();
}
void Complete(StageDataCollection& c) { Ensure(c.DataArray); }
void Complete(InfinityStageDataCollection& c) { Ensure(c.DataArray); }
void Complete(StageRescueDataCollection& c) {
    Ensure(c.DataArray);
    Ensure(c.DataIndicesByLevelInt);
}
void Complete(MarketDataCollection& c) {
    Ensure(c.DataArray);
    Ensure(c.GoldTypeArray);
    Ensure(c.Key2);
    Ensure(c.Key3);
    Ensure(c.Key4);
}
void Complete(UnifiedRewardDataCollection& c) {
    Ensure(c.DataArray);
    if (!c.DataIndicesDict) c.DataIndicesDict.emplace();
}
void Complete(ItemDataCollection& c) {
    Ensure(c.DataArray);
    Ensure(c.InventoryArray);
    Ensure(c.OneTimeArray);
    Ensure(c.ADArray);
}
void Complete(LocalizationDataCollection& c) {
    if (!c.LocalizationDataDict) c.LocalizationDataDict.emplace();
}
void Complete(DailyRewardDataCollection& c) { Ensure(c.DataArray); }

// A table that is missing or unreadable is an empty table; the game runs on without it.
template <class T>
std::shared_ptr<T> ReadTable(const RawDataBytesCollection& asset, std::string_view assetName) {
    const std::string where = std::string(assetName) + " (" + asset.ResourcePath + ")";
    std::shared_ptr<T> table;
    // Empty bytes stand for a missing resource as well as an empty one, because ReadAsset leaves
    // Bytes unchanged when a load fails.
    if (asset.Bytes.empty()) {
        Log::error("DataManager: table " + where + " is missing or empty; using an empty table");
    } else if (auto read = MessagePackCodec::Deserialize<T>(asset.Bytes); !read.Ok()) {
        Log::error("DataManager: table " + where + " cannot be read: " + read.Error->ToString() +
                   "; using an empty table");
    } else if (!read.Record) {
        Log::error("DataManager: table " + where + " holds nil; using an empty table");
    } else {
        table = std::move(read.Record);
    }
    if (!table) table = std::make_shared<T>();
    // Runs for decoded and substitute tables alike; the loops over *DataArray in BuildDict and
    // LoadTables rely on it.
    Complete(*table);
    return table;
}

// Rows by ID; with a repeated ID the first row keeps it.
template <class C>
void BuildDict(C& table, std::string_view tableName) {
    table.DataDict.clear();
    for (const auto& row : *table.DataArray) {
        // Null rows and rows without an ID stay in DataArray but cannot be found through DataDict.
        if (!row || !row->ID) continue;
        if (!table.DataDict.add(*row->ID, row))
            Log::error("DataManager: " + std::string(tableName) + " has the ID \"" + *row->ID +
                       "\" more than once; the first row keeps it");
    }
}

void BuildLookup(const std::vector<std::string>& keys, const std::vector<std::string>& values,
                 OrderedDictionary<std::string, std::string>& dict, std::string_view what) {
    dict.clear();
    if (keys.size() != values.size())
        Log::error("DataManager: " + std::string(what) + " has " + std::to_string(keys.size()) + " keys and " +
                   std::to_string(values.size()) + " resources; the extra ones are left out");
    // With 3 keys and 2 resources n is 2, so the third key gets no entry.
    const std::size_t n = std::min(keys.size(), values.size());
    for (std::size_t k = 0; k < n; ++k)
        if (!dict.add(keys[k], values[k]))
            Log::error("DataManager: " + std::string(what) + " has the key \"" + keys[k] +
                       "\" more than once; the first keeps it");
}

std::shared_ptr<nlohmann::json> DecodeCustomData(const std::optional<std::string>& text) {
    if (!text || text->empty()) return nullptr;
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    // Parsing with exceptions turned off yields a discarded value for malformed text. Valid JSON
    // that is not an object, such as [1] or 5, also gives null, so readers need a single null
    // check.
    if (j.is_discarded() || !j.is_object()) return nullptr;
    return std::make_shared<nlohmann::json>(std::move(j));
}

// Fills the parts that the assets share. LoadAssets adds the lists that only some of them have,
// such as PreviewKeys or SpineKeys.
void ReadAsset(const engine::ResourceStore& store, const nlohmann::json& entry, RawDataBytesCollection& asset) {
    asset.ResourcePath = entry.value("Bytes", std::string());
    if (auto bytes = store.loadBytes(asset.ResourcePath)) asset.Bytes = std::move(*bytes);
    asset.ViewKeys = DataAssetManifest::List(entry, "ViewKeys");
    asset.ViewValues = DataAssetManifest::List(entry, "ViewValues");
}

// Builds a font row from a font name. For "GodoB" the run-time path is "Fonts & Materials/GodoB",
// used both as the font asset and as the prefix of its materials; the paths under
// Assets/ProjectRoot go to the fields for the font build.
BuildLocalizationFontInfo FontRow(std::vector<Lang> languages, const std::string& font, const std::string& sourceFile,
                                  std::int32_t atlasWidth, std::int32_t atlasHeight) {
    const std::string devFolder = "Assets/ProjectRoot/Resource/UI/Font/TMPFont";
    const std::string devOutput = devFolder + "/Resources/Fonts & Materials/" + font;
    const std::string resource = "Fonts & Materials/" + font;
    return {std::move(languages), devFolder + "/" + sourceFile, devOutput + ".asset", resource, devOutput, resource,
            atlasWidth, atlasHeight};
}

}  // namespace

// Brick colours by band, from the lowest share of the maximum at index 0 to the highest at index
// 4. GetNormalizedColor indexes this array with NormalizedColorBand's result without a range
// check, so the two must agree on five bands.
const std::array<engine::Color, 5> DataManager::kBlockColorGroup = {
    engine::Color{0.3516f, 1.0f, 0.7812f, 1.0f}, engine::Color{0.3496f, 1.0f, 0.5691f, 1.0f},
    engine::Color{0.8207f, 1.0f, 0.4f, 1.0f}, engine::Color{1.0f, 0.8785f, 0.3832f, 1.0f},
    engine::Color{1.0f, 0.3537f, 0.2805f, 1.0f}};

const engine::Color DataManager::kDestroyParticleColor{0.0326f, 0.517f, 0.3555f, 1.0f};

// German texts live under value 9 (Dutch); the stored data relies on it.
const std::array<BuildLocalizationFontInfo, 7> DataManager::TheBuildLocalizationFontInfo = {
    FontRow({Lang::Dutch, Lang::Spanish, Lang::French, Lang::Indonesian, Lang::Italian, Lang::Portuguese,
             Lang::Russian, Lang::Vietnamese, Lang::Hindi, Lang::Arabic, Lang::Persian},
            "NotoSans-Medium", "NotoSans-Medium.ttf", 1024, 512),
    FontRow({Lang::English}, "Titillium-Bold", "Titillium-Bold.otf", 512, 256),
    FontRow({Lang::Korean}, "GodoB", "GodoB.ttf", 1024, 1024),
    FontRow({Lang::Japanese}, "NotoSansCJKjp-Medium", "NotoSansCJKjp-Medium.otf", 1024, 512),
    FontRow({Lang::Thai}, "LeelawUI", "LeelawUI.ttf", 512, 256),
    FontRow({Lang::ChineseSimplified}, "NotoSansCJKsc-Medium", "NotoSansCJKsc-Medium.otf", 1024, 1024),
    FontRow({Lang::ChineseTraditional}, "NotoSansCJKtc-Medium", "NotoSansCJKtc-Medium.otf", 1024, 1024),
};

const std::array<std::string, 6> DataManager::OrgTMFontMaterialPath = {
    "Assets/ProjectRoot/Resource/UI/Font/TMPFont/TMFont Shadow.mat",
    "Assets/ProjectRoot/Resource/UI/Font/TMPFont/TMFont Shadow2.mat",
    "Assets/ProjectRoot/Resource/UI/Font/TMPFont/TMFont Shadow3.mat",
    "Assets/ProjectRoot/Resource/UI/Font/TMPFont/TMFont Shadow4.mat",
    "Assets/ProjectRoot/Resource/UI/Font/TMPFont/TMFont Shadow5.mat",
    "Assets/ProjectRoot/Resource/UI/Font/TMPFont/TMFont Shadow6.mat",
};

void DataManager::Configure(DataManagerContext context) { G().context = std::move(context); }

void DataManager::Initialize() { Instance(); }

DataManager& DataManager::Instance() {
    Globals& g = G();
    if (!g.instance.has()) {
        g.asyncLoadCompleted = true;
        // The instance is stored before its tables are loaded, so a call to Instance() made during
        // loading, for example from the InitFonts hook, returns this object instead of starting a
        // second one.
        g.instance.set(std::unique_ptr<DataManager>(new DataManager(g.context)));
        // Registered exactly once, before the player record raises its first load event.
        auto& loaded = UserData::DataLoadedEvent();
        // A token can remain if the instance went away other than through ResetForTests. Without
        // this removal the handler would then be registered twice and decode the stage table twice
        // per event.
        if (g.loadedToken) loaded.remove(g.loadedToken);
        g.loadedToken = loaded.add(&DataManager::OnUserDataLoaded);
        g.instance.get()->LoadTables();
        g.instance.get()->InitFonts();
    }
    return *g.instance.get();
}

bool DataManager::HasInstance() { return G().instance.has(); }

// Turns true in the first Instance() call, before the tables are read, and goes back to false in
// ResetForTests.
bool DataManager::IsAsyncLoadCompleted() { return G().asyncLoadCompleted; }

void DataManager::ResetForTests() {
    Globals& g = G();
    // The handler has to be removed while its token is still known; once the token is zeroed it
    // could no longer be unregistered.
    if (g.loadedToken) UserData::DataLoadedEvent().remove(g.loadedToken);
    g.loadedToken = 0;
    g.instance.reset();
    g.asyncLoadCompleted = false;
    // The context goes too, so a test that wants its own resources must call Configure again
    // before the next Instance().
    g.context = {};
}

DataManager::DataManager(DataManagerContext context) : context_(std::move(context)) {
    // Without a configured store the manager makes one over the default "assets" root, so the
    // loading methods can use resources_ without a null check.
    resources_ = context_.Resources;
    if (!resources_)
        resources_ = std::make_shared<engine::ResourceStore>(engine::ResourceStore::defaultRoot("assets"));
}

void DataManager::LoadAssets(const DataAssetManifest& manifest) {
    const engine::ResourceStore& store = *resources_;
    // Returns the entry by value, because the vector from Entries ends with the expression. If the
    // manifest gives an array for one of these assets, only its first usable entry counts.
    auto first = [&](std::string_view asset) { return manifest.Entries(asset).front(); };

    const auto blockEntry = first("RawDataBlockCollection");
    ReadAsset(store, blockEntry, rawDataBlockCollection_);
    rawDataBlockCollection_.PreviewKeys = DataAssetManifest::List(blockEntry, "PreviewKeys");
    rawDataBlockCollection_.PreviewValues = DataAssetManifest::List(blockEntry, "PreviewValues");
    ReadAsset(store, first("RawDataBlockColorCollection"), rawDataBlockColorCollection_);
    const auto ballEntry = first("RawDataBallCollection");
    ReadAsset(store, ballEntry, rawDataBallCollection_);
    rawDataBallCollection_.SpineKeys = DataAssetManifest::List(ballEntry, "SpineKeys");
    rawDataBallCollection_.SpineValues = DataAssetManifest::List(ballEntry, "SpineValues");
    rawDataBallCollection_.ParticleKeys = DataAssetManifest::List(ballEntry, "ParticleKeys");
    rawDataBallCollection_.ParticleValues = DataAssetManifest::List(ballEntry, "ParticleValues");
    ReadAsset(store, first("RawDataGameSettingCollection"), rawDataGameSettingCollection_);
    // Cleared because the entries are appended. Their order becomes the variant index that
    // OnChangeABTestingStageInfo uses.
    rawDataStageCollection_.clear();
    for (const auto& entry : manifest.Entries("RawDataStageCollection"))
        ReadAsset(store, entry, rawDataStageCollection_.emplace_back());
    ReadAsset(store, first("RawDataInfinityStageCollection"), rawDataInfinityStageCollection_);
    ReadAsset(store, first("RawDataStageRescueCollection"), rawDataStageRescueCollection_);
    ReadAsset(store, first("RawDataMarketCollection"), rawDataMarketCollection_);
    ReadAsset(store, first("RawDataUnifiedRewardCollection"), rawDataUnifiedRewardCollection_);
    const auto itemEntry = first("RawDataItemCollection");
    ReadAsset(store, itemEntry, rawDataItemCollection_);
    rawDataItemCollection_.ParticleKeys = DataAssetManifest::List(itemEntry, "ParticleKeys");
    rawDataItemCollection_.ParticleValues = DataAssetManifest::List(itemEntry, "ParticleValues");
    ReadAsset(store, first("RawDataLocalizationCollection"), rawDataLocalizationCollection_);
    ReadAsset(store, first("RawDataDailyRewardCollection"), rawDataDailyRewardCollection_);
}

void DataManager::LoadTables() {
    // Raw bytes for all tables are read before any is decoded. The stage-table choice further down
    // needs rawDataStageCollection_ to be filled already.
    LoadAssets(DataAssetManifest::Load(*resources_, context_.ManifestPath));

    blocks_ = ReadTable<BlockDataCollection>(rawDataBlockCollection_, "RawDataBlockCollection");
    BuildDict(*blocks_, "the brick table");
    auto& blockAsset = rawDataBlockCollection_;
    BuildLookup(blockAsset.ViewKeys, blockAsset.ViewValues, blockAsset.ViewDict, "the brick views");
    BuildLookup(blockAsset.PreviewKeys, blockAsset.PreviewValues, blockAsset.PreviewDict, "the brick previews");

    blockColors_ = ReadTable<BlockColorDataCollection>(rawDataBlockColorCollection_, "RawDataBlockColorCollection");
    BuildDict(*blockColors_, "the brick colour table");

    balls_ = ReadTable<BallDataCollection>(rawDataBallCollection_, "RawDataBallCollection");
    BuildDict(*balls_, "the ball table");
    auto& ballAsset = rawDataBallCollection_;
    BuildLookup(ballAsset.ViewKeys, ballAsset.ViewValues, ballAsset.ViewDict, "the ball sprites");
    BuildLookup(ballAsset.SpineKeys, ballAsset.SpineValues, ballAsset.SpineDict, "the ball skeletons");
    BuildLookup(ballAsset.ParticleKeys, ballAsset.ParticleValues, ballAsset.ParticleDict, "the ball particles");

    settings_ = ReadTable<GameSettingDataCollection>(rawDataGameSettingCollection_, "RawDataGameSettingCollection");

    // Variant A until the player record says otherwise.
    OnChangeABTestingStageInfo(kStageVariantA);

    infinity_ = ReadTable<InfinityStageDataCollection>(rawDataInfinityStageCollection_, "RawDataInfinityStageCollection");
    BuildDict(*infinity_, "the Infinity table");
    infinity_->DataRangeTree.Clear();
    // The bounds are shifted down by one to match the turn given to GetInfinityStageData. A row
    // with TurnMin 1 and TurnMax 10 is held under 0 to 9, so turn 9 finds it and turn 10 does not.
    for (const auto& row : *infinity_->DataArray)
        if (row) infinity_->DataRangeTree.Add(row->TurnMin - 1, row->TurnMax - 1, row);

    rescue_ = ReadTable<StageRescueDataCollection>(rawDataStageRescueCollection_, "RawDataStageRescueCollection");
    BuildDict(*rescue_, "the rescue table");

    market_ = ReadTable<MarketDataCollection>(rawDataMarketCollection_, "RawDataMarketCollection");
    BuildDict(*market_, "the offers table");

    rewards_ = ReadTable<UnifiedRewardDataCollection>(rawDataUnifiedRewardCollection_, "RawDataUnifiedRewardCollection");
    BuildDict(*rewards_, "the reward track table");
    // Custom data is parsed once, here and for the daily rewards below, so readers can use
    // CustomDataHashtable directly. It is null for a row whose text is absent or not a JSON
    // object.
    for (const auto& row : *rewards_->DataArray)
        if (row) row->CustomDataHashtable = DecodeCustomData(row->CustomData);

    items_ = ReadTable<ItemDataCollection>(rawDataItemCollection_, "RawDataItemCollection");
    BuildDict(*items_, "the item table");
    auto& itemAsset = rawDataItemCollection_;
    BuildLookup(itemAsset.ViewKeys, itemAsset.ViewValues, itemAsset.ViewDict, "the item icons");

    texts_ = ReadTable<LocalizationDataCollection>(rawDataLocalizationCollection_, "RawDataLocalizationCollection");

    daily_ = ReadTable<DailyRewardDataCollection>(rawDataDailyRewardCollection_, "RawDataDailyRewardCollection");
    BuildDict(*daily_, "the daily reward table");
    for (const auto& row : *daily_->DataArray)
        if (row) row->CustomDataHashtable = DecodeCustomData(row->CustomData);
}

// Chooses a stage-table variant, then decodes and indexes that table afresh, even if the variant
// has not changed. Code still holding the earlier table keeps its old rows, as stages_ is replaced
// and not edited.
void DataManager::OnChangeABTestingStageInfo(int index) {
    if (index != kStageVariantA && index != kStageVariantB) {
        Log::warning("DataManager: stage-table variant " + std::to_string(index) + " is unknown; using variant A");
        index = kStageVariantA;
    }
    // With a single stage asset a request for B turns into A. A itself passes this test even when
    // the list is empty, and the check below deals with that.
    if (index >= static_cast<int>(rawDataStageCollection_.size()) && index != kStageVariantA) {
        Log::error("DataManager: there is no stage table of variant B; using variant A");
        index = kStageVariantA;
    }
    // Stored after the fallbacks, so it names the table really in use; NormalStageMapResource
    // chooses the map folder by it.
    stageVariant_ = index;
    if (rawDataStageCollection_.empty()) {
        Log::error("DataManager: there is no stage table; using an empty table");
        stages_ = std::make_shared<StageDataCollection>();
        // This table does not come from ReadTable, so its row array has to be filled in here.
        Complete(*stages_);
        return;
    }
    const std::string asset = "RawDataStageCollection[" + std::to_string(index) + "]";
    stages_ = ReadTable<StageDataCollection>(rawDataStageCollection_[static_cast<std::size_t>(index)], asset);
    BuildDict(*stages_, "the stage table");
}

void DataManager::OnUserDataLoaded() {
    // Checked first because Instance() would otherwise create a manager from inside the event.
    if (!HasInstance() || !UserData::HasInstance()) return;
    const auto item = UserData::Instance().FindInventoryItem(UnifiedInventoryItemType::Log, kABTestingIndexID);
    // The variant is kept as the quantity of a log item in the inventory. A player without that
    // item stays on the current variant.
    if (!item) return;
    Instance().OnChangeABTestingStageInfo(static_cast<std::int32_t>(item->Quantity));
}

// Maps curValue / maxValue to a band from 0 to 4 in steps of a fifth. For 5 of 10 the share is
// 0.5; the first step not below it is 0.6 at i = 3, so the band is 2. For 1 of 5 the step at i = 1
// equals the share, so the band is 0.
int DataManager::NormalizedColorBand(std::int32_t curValue, std::int32_t maxValue) {
    // Comes first to avoid dividing by zero and to settle 0 of 0, which gets the top band and not
    // band 0.
    if (maxValue == 0 || curValue == maxValue) return 4;
    if (curValue == 0) return 0;
    const float n = static_cast<float>(curValue) / static_cast<float>(maxValue);
    for (int i = 0; i < 5; ++i) {
        // Only a negative share passes the test at i = 0; it is held at band 0 instead of giving
        // -1.
        if (static_cast<float>(i) * 0.2f >= n) return i == 0 ? 0 : i - 1;
    }
    // Reached when the share is above 0.8, values beyond the maximum included.
    return 4;
}

void DataManager::GetNormalizedColor(std::int32_t curValue, std::int32_t maxValue, engine::Color& colour) {
    colour = kBlockColorGroup[static_cast<std::size_t>(NormalizedColorBand(curValue, maxValue))];
}

std::shared_ptr<InfinityStageData> DataManager::GetInfinityStageData(std::int32_t turn) const {
    const auto hits = infinity_->DataRangeTree.Query(turn);
    // Where ranges overlap, the row that comes first in the table wins, because Query keeps the
    // order of adding.
    if (!hits.empty()) return hits.front();
    // Fallback for a turn in no range. With rows for 1 to 10 and 21 to 30, turn 15 takes the first
    // row and turn 40 the second. The loop keeps the last row in table order that starts at or
    // before the turn, which is the nearest one only if rows are sorted by TurnMin.
    std::shared_ptr<InfinityStageData> below;
    std::shared_ptr<InfinityStageData> first;
    for (const auto& row : *infinity_->DataArray) {
        if (!row) continue;
        if (!first) first = row;
        if (row->TurnMin - 1 <= turn) below = row;
    }
    // A turn before every range gets the first row; null comes back only when the table has no
    // rows that are set.
    return below ? below : first;
}

std::string DataManager::NormalStageMapResource(const StageData& stage) const {
    const std::string name = stage.MapFilePath.value_or("");
    if (stageVariant_ == kStageVariantB) {
        std::string b = "MapData_B/" + name;
        // Variant B falls back map by map: a name not found under MapData_B/ is taken from
        // MapData/.
        if (resources_->locate(b, engine::ResourceKind::Bytes)) return b;
    }
    return "MapData/" + name;
}

std::string DataManager::RescueStageMapResource(const StageRescueData& row) {
    return "RescueMapData/" + row.MapFilePath.value_or("");
}

std::string DataManager::InfinityStageMapResource(const InfinityStageData& row) {
    return "InfinityMapData/" + row.MapFilePath.value_or("");
}

// Reads and decodes before returning, unlike LoadStageMapAsync. Callers must handle null, which is
// the answer for a missing resource.
std::shared_ptr<StageMapData> DataManager::LoadStageMap(std::string_view resource, GameModeType mode) const {
    const auto bytes = resources_->loadBytes(resource);
    if (!bytes) {
        Log::error("StageMap " + std::string(resource) + ": no such map");
        return nullptr;
    }
    return StageMapReader::Read(*bytes, resource, mode, blocks_.get());
}

std::shared_ptr<StageMapData> DataManager::LoadNormalStageMap(const StageData& stage) const {
    return LoadStageMap(NormalStageMapResource(stage), GameModeType::Normal);
}

std::shared_ptr<StageMapData> DataManager::LoadRescueStageMap(const StageRescueData& row) const {
    return LoadStageMap(RescueStageMapResource(row), GameModeType::Rescue);
}

std::shared_ptr<StageMapData> DataManager::LoadInfinityStageMap(const InfinityStageData& row) const {
    return LoadStageMap(InfinityStageMapResource(row), GameModeType::Infinity);
}

// The path, variant folder included, is settled before the load starts, so a variant change in the
// meantime does not redirect it.
void DataManager::LoadNormalStageMapAsync(const StageData& stage, StageMapCallback done) const {
    LoadStageMapAsync(NormalStageMapResource(stage), GameModeType::Normal, std::move(done));
}

// The completion callback holds its own copies of the path and mode and does not capture this, so
// it does not need the manager to exist when it runs.
void DataManager::LoadStageMapAsync(std::string resource, GameModeType mode, StageMapCallback done) const {
    // The brick table is held by the load, so a late completion still has its sizes.
    resources_->loadAsync(resource, engine::ResourceKind::Bytes,
                          [blocks = blocks_, resource, mode, done = std::move(done)](const engine::ResourceRequest& req) {
                              // Stays null when the resource is missing; done still runs then,
                              // which lets the caller learn of the failure.
                              std::shared_ptr<StageMapData> map;
                              if (req.result())
                                  map = StageMapReader::Read(req.result()->bytes, resource, mode, blocks.get());
                              else
                                  Log::error("StageMap " + resource + ": no such map");
                              if (done) done(std::move(map));
                          });
}

// Empties both font dictionaries and leaves filling them to the context's InitFonts hook; without
// a hook they stay empty. Instance() calls this after LoadTables, so the hook can already use the
// tables.
void DataManager::InitFonts() {
    LanguageFontMaterialsDict.clear();
    TMFontLanguagesDict.clear();
    if (context_.InitFonts) context_.InitFonts(*this);
}

}  // namespace Trelix6
