/*
 * Finds the resource paths that hold a data table. Load reads the manifest document and keeps its
 * "tables" object; Entries looks an asset up there, brings what it finds to one object form with a
 * "Bytes" path, and turns to the built-in default paths when nothing usable is left. A manifest
 * that cannot be read therefore gives the same result as one that names no asset.
 */
#include "data/manager/DataAssetManifest.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/ResourceStore.h"

namespace Trelix6 {

namespace {

using nlohmann::json;

struct DefaultAsset {
    std::string_view asset;
    std::vector<std::string> resources;
};

const std::vector<DefaultAsset>& DefaultAssets() {
    // The order of the two stage resources matters: DataManager picks the stage-table variant by
    // position in this list.
    static const std::vector<DefaultAsset> kDefaults = {
        {"RawDataBlockCollection", {"Data/BlockDataCollection"}},
        {"RawDataBlockColorCollection", {"Data/BlockColorDataCollection"}},
        {"RawDataBallCollection", {"Data/BallDataCollection"}},
        {"RawDataGameSettingCollection", {"Data/GameSettingDataCollection"}},
        {"RawDataStageCollection", {"Data/StageDataCollection_A", "Data/StageDataCollection_B"}},
        {"RawDataInfinityStageCollection", {"Data/InfinityStageDataCollection"}},
        {"RawDataStageRescueCollection", {"Data/StageRescueDataCollection"}},
        {"RawDataMarketCollection", {"Data/MarketDataCollection"}},
        {"RawDataUnifiedRewardCollection", {"Data/UnifiedRewardDataCollection"}},
        {"RawDataItemCollection", {"Data/ItemDataCollection"}},
        {"RawDataLocalizationCollection", {"Data/LocalizationDataCollection"}},
        {"RawDataDailyRewardCollection", {"Data/DailyRewardDataCollection"}},
    };
    return kDefaults;
}

// One manifest entry as an object with "Bytes"; null when it has no usable form.
json Normalize(const json& entry) {
    // A bare path "Data/X" becomes {"Bytes": "Data/X"}, so callers handle both forms alike.
    if (entry.is_string()) return json{{"Bytes", entry}};
    if (entry.is_object() && entry.contains("Bytes") && entry["Bytes"].is_string()) return entry;
    return nullptr;
}

}  // namespace

DataAssetManifest::DataAssetManifest(nlohmann::json tables) : tables_(std::move(tables)) {
    // Anything but an object becomes an empty one, which names no asset and so leads to the
    // defaults.
    if (!tables_.is_object()) tables_ = json::object();
}

DataAssetManifest DataAssetManifest::Load(const engine::ResourceStore& store, std::string_view path) {
    const auto doc = store.loadJson(path);
    if (!doc) {
        engine::Log::error("DataManager: no data manifest \"" + std::string(path) + "\"; looking for tables under their usual names");
        return {};
    }
    if (!doc->is_object() || !doc->contains("tables") || !(*doc)["tables"].is_object()) {
        engine::Log::error("DataManager: the data manifest \"" + std::string(path) +
                           "\" has no \"tables\" object; looking for tables under their usual names");
        return {};
    }
    return DataAssetManifest((*doc)["tables"]);
}

std::vector<nlohmann::json> DataAssetManifest::Entries(std::string_view asset) const {
    std::vector<json> entries;
    const auto it = tables_.find(std::string(asset));
    if (it != tables_.end()) {
        const json& value = *it;
        if (value.is_array()) {
            for (const json& e : value)
                if (json n = Normalize(e); !n.is_null()) entries.push_back(std::move(n));
        } else if (json n = Normalize(value); !n.is_null()) {
            entries.push_back(std::move(n));
        }
        // In an array such as [1, "Data/X"] the unusable element is dropped without a message; the
        // error is for an entry that leaves nothing, for example [].
        if (entries.empty())
            engine::Log::error("DataManager: the data manifest entry of " + std::string(asset) +
                               " names no resource; using its usual name");
    }
    // An asset found neither in the manifest nor among the defaults gives an empty result, so a
    // caller may use front() only with names that DefaultAssets lists.
    if (entries.empty())
        for (const std::string& resource : DefaultResources(asset)) entries.push_back(json{{"Bytes", resource}});
    return entries;
}

std::vector<std::string> DataAssetManifest::List(const nlohmann::json& entry, std::string_view name) {
    std::vector<std::string> list;
    const auto it = entry.find(std::string(name));
    if (it == entry.end() || !it->is_array()) return list;
    // A value that is not a string becomes an empty string instead of being dropped, because key
    // and resource lists are paired by position.
    for (const json& v : *it) list.push_back(v.is_string() ? v.get<std::string>() : std::string());
    return list;
}

std::vector<std::string> DataAssetManifest::DefaultResources(std::string_view asset) {
    for (const DefaultAsset& d : DefaultAssets())
        if (d.asset == asset) return d.resources;
    return {};
}

}  // namespace Trelix6
