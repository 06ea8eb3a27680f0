#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/containers/OrderedDictionary.h"
#include "data/localization/LocalizationDataCollection.h"
#include "engine/base/SystemLanguage.h"
#include "data/manager/BuildLocalizationFontInfo.h"
#include "data/manager/DataManagerContext.h"
#include "data/manager/LanguageFontMaterials.h"
#include "data/manager/RawBallDataBytesCollection.h"
#include "data/manager/RawBlockDataBytesCollection.h"
#include "data/manager/RawDataBytesCollection.h"
#include "data/manager/RawItemDataBytesCollection.h"
#include "data/maps/StageMapData.h"
#include "data/tables/BallDataCollection.h"
#include "data/tables/BlockColorDataCollection.h"
#include "data/tables/BlockDataCollection.h"
#include "data/tables/DailyRewardDataCollection.h"
#include "data/tables/GameModeType.h"
#include "data/tables/GameSettingDataCollection.h"
#include "data/tables/InfinityStageDataCollection.h"
#include "data/tables/ItemDataCollection.h"
#include "data/tables/MarketDataCollection.h"
#include "data/tables/StageDataCollection.h"
#include "data/tables/StageRescueDataCollection.h"
#include "data/tables/UnifiedRewardDataCollection.h"
#include "engine/base/Color.h"
#include "engine/base/Event.h"

namespace engine {
class ResourceStore;
}

namespace Trelix6 {

// The static design data: every table read once at creation from the built assets, with
// rows by position (DataArray) and by ID (DataDict), the Infinity turn lookup, the resource
// lookups of the brick, ball and item assets, the player's stage-table variant, the stage
// maps and the brick health colours. A table that is missing or cannot be read is logged
// and stands as an empty table, so every DataArray is present.
class DataManager {
public:
    using SystemLanguage = Net::Orvane::Localization::SystemLanguage;
    using StageMapCallback = std::function<void(std::shared_ptr<StageMapData>)>;

    static constexpr const char* kObjectName = "DataManager";
    static constexpr int kStageVariantA = 0;
    static constexpr int kStageVariantB = 1;
    static constexpr const char* kABTestingIndexID = "ABTestingIndex";

    static const std::array<engine::Color, 5> kBlockColorGroup;
    static const engine::Color kDestroyParticleColor;
    static const std::array<BuildLocalizationFontInfo, 7> TheBuildLocalizationFontInfo;
    static const std::array<std::string, 6> OrgTMFontMaterialPath;

    // Used by the next creation; the application sets it before Initialize.
    static void Configure(DataManagerContext context);
    // Creates the instance (loading every table) when there is none.
    static void Initialize();
    static DataManager& Instance();
    static bool HasInstance();
    // False until Instance first creates the manager, then true.
    static bool IsAsyncLoadCompleted();
    // Tests: drops the instance, its handler on the player record's load event and the
    // configured context.
    static void ResetForTests();

    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // The data assets.
    const RawBlockDataBytesCollection& RawDataBlockCollection() const { return rawDataBlockCollection_; }
    const RawDataBytesCollection& RawDataBlockColorCollection() const { return rawDataBlockColorCollection_; }
    const RawBallDataBytesCollection& RawDataBallCollection() const { return rawDataBallCollection_; }
    const std::vector<RawDataBytesCollection>& RawDataStageCollection() const { return rawDataStageCollection_; }
    const RawDataBytesCollection& RawDataInfinityStageCollection() const { return rawDataInfinityStageCollection_; }
    const RawDataBytesCollection& RawDataStageRescueCollection() const { return rawDataStageRescueCollection_; }
    const RawDataBytesCollection& RawDataGameSettingCollection() const { return rawDataGameSettingCollection_; }
    const RawDataBytesCollection& RawDataMarketCollection() const { return rawDataMarketCollection_; }
    const RawDataBytesCollection& RawDataUnifiedRewardCollection() const { return rawDataUnifiedRewardCollection_; }
    const RawItemDataBytesCollection& RawDataItemCollection() const { return rawDataItemCollection_; }
    const RawDataBytesCollection& RawDataLocalizationCollection() const { return rawDataLocalizationCollection_; }
    const RawDataBytesCollection& RawDataDailyRewardCollection() const { return rawDataDailyRewardCollection_; }

    // The tables; never null.
    const std::shared_ptr<BlockDataCollection>& RawBlockDataCollection() const { return blocks_; }
    const std::shared_ptr<BlockColorDataCollection>& RawBlockColorDataCollection() const { return blockColors_; }
    const std::shared_ptr<BallDataCollection>& RawBallDataCollection() const { return balls_; }
    // The Normal stage table of the current variant.
    const std::shared_ptr<StageDataCollection>& RawStageDataCollection() const { return stages_; }
    const std::shared_ptr<InfinityStageDataCollection>& RawInfinityStageDataCollection() const { return infinity_; }
    const std::shared_ptr<StageRescueDataCollection>& RawStageRescueDataCollection() const { return rescue_; }
    const std::shared_ptr<GameSettingDataCollection>& RawGameSettingDataCollection() const { return settings_; }
    const std::shared_ptr<MarketDataCollection>& RawMarketDataCollection() const { return market_; }
    const std::shared_ptr<UnifiedRewardDataCollection>& RawUnifiedRewardDataCollection() const { return rewards_; }
    const std::shared_ptr<ItemDataCollection>& RawItemDataCollection() const { return items_; }
    const std::shared_ptr<LocalizationDataCollection>& RawLocalizationDataCollection() const { return texts_; }
    const std::shared_ptr<DailyRewardDataCollection>& RawDailyRewardDataCollection() const { return daily_; }

    // Replaces the Normal stage table with variant index (0 A, 1 B; anything else reads as
    // A). Rows kept by callers stay the old rows.
    void OnChangeABTestingStageInfo(int index);
    // The variant of the current stage table (0 or 1).
    int CurrentStageVariant() const { return stageVariant_; }
    // Handler of UserData::DataLoadedEvent: takes the variant from the player's log item
    // "ABTestingIndex"; without the item the variant stays.
    static void OnUserDataLoaded();

    // The band colour of a brick with curValue health out of maxValue.
    static void GetNormalizedColor(std::int32_t curValue, std::int32_t maxValue, engine::Color& colour);
    static int NormalizedColorBand(std::int32_t curValue, std::int32_t maxValue);

    // The Infinity row that serves a turn counter: the first whose range [TurnMin - 1,
    // TurnMax - 1] holds it; when none does, the last row whose range starts at or below it
    // (the first row for a counter below every range). Null only for an empty table.
    std::shared_ptr<InfinityStageData> GetInfinityStageData(std::int32_t turn) const;

    // Stage maps. Resource names: "MapData/{0}" (variant B: "MapData_B/{0}", falling back
    // to "MapData/{0}" when absent), "RescueMapData/{0}", "InfinityMapData/{0}".
    std::string NormalStageMapResource(const StageData& stage) const;
    static std::string RescueStageMapResource(const StageRescueData& row);
    static std::string InfinityStageMapResource(const InfinityStageData& row);
    // Reads and checks a map (StageMapReader); null, logged, when it is missing, unreadable
    // or does not fit the board.
    std::shared_ptr<StageMapData> LoadStageMap(std::string_view resource, GameModeType mode) const;
    std::shared_ptr<StageMapData> LoadNormalStageMap(const StageData& stage) const;
    std::shared_ptr<StageMapData> LoadRescueStageMap(const StageRescueData& row) const;
    std::shared_ptr<StageMapData> LoadInfinityStageMap(const InfinityStageData& row) const;
    // The same through the resource store's asynchronous loads: the callback runs in a later
    // resource pump with the map or null.
    void LoadNormalStageMapAsync(const StageData& stage, StageMapCallback done) const;
    void LoadStageMapAsync(std::string resource, GameModeType mode, StageMapCallback done) const;

    // Per-language fonts, filled by the font loads (InitFonts); keyed by language and by the
    // font's resource path.
    OrderedDictionary<SystemLanguage, std::shared_ptr<LanguageFontMaterials>> LanguageFontMaterialsDict;
    OrderedDictionary<std::string, SystemLanguage> TMFontLanguagesDict;
    // Runs the configured font loader; called once at creation after the tables.
    void InitFonts();

    const std::shared_ptr<engine::ResourceStore>& Resources() const { return resources_; }

private:
    explicit DataManager(DataManagerContext context);
    void LoadTables();
    void LoadAssets(const DataAssetManifest& manifest);

    DataManagerContext context_;
    std::shared_ptr<engine::ResourceStore> resources_;

    RawBlockDataBytesCollection rawDataBlockCollection_;
    RawDataBytesCollection rawDataBlockColorCollection_;
    RawBallDataBytesCollection rawDataBallCollection_;
    std::vector<RawDataBytesCollection> rawDataStageCollection_;
    RawDataBytesCollection rawDataInfinityStageCollection_;
    RawDataBytesCollection rawDataStageRescueCollection_;
    RawDataBytesCollection rawDataGameSettingCollection_;
    RawDataBytesCollection rawDataMarketCollection_;
    RawDataBytesCollection rawDataUnifiedRewardCollection_;
    RawItemDataBytesCollection rawDataItemCollection_;
    RawDataBytesCollection rawDataLocalizationCollection_;
    RawDataBytesCollection rawDataDailyRewardCollection_;

    std::shared_ptr<BlockDataCollection> blocks_;
    std::shared_ptr<BlockColorDataCollection> blockColors_;
    std::shared_ptr<BallDataCollection> balls_;
    std::shared_ptr<StageDataCollection> stages_;
    std::shared_ptr<InfinityStageDataCollection> infinity_;
    std::shared_ptr<StageRescueDataCollection> rescue_;
    std::shared_ptr<GameSettingDataCollection> settings_;
    std::shared_ptr<MarketDataCollection> market_;
    std::shared_ptr<UnifiedRewardDataCollection> rewards_;
    std::shared_ptr<ItemDataCollection> items_;
    std::shared_ptr<LocalizationDataCollection> texts_;
    std::shared_ptr<DailyRewardDataCollection> daily_;
    int stageVariant_ = kStageVariantA;
};

}  // namespace Trelix6
