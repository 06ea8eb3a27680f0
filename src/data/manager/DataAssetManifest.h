#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class ResourceStore;
}

namespace Trelix6 {

// Which resources hold the data manager's assets: the "tables" object of the built
// manifest, keyed by asset name ("RawDataBlockCollection"). An entry is the resource path of
// the table bytes, an object {"Bytes": path, "ViewKeys": [...], "ViewValues": [...], ...},
// or, for the stage table variants, an array of either. An asset the manifest does not
// name is looked for under its usual name in the Data folder.
class DataAssetManifest {
public:
    static constexpr const char* kResourcePath = "Data/manifest";

    DataAssetManifest() = default;
    explicit DataAssetManifest(nlohmann::json tables);

    // A missing or malformed manifest is logged and answers the usual names.
    static DataAssetManifest Load(const engine::ResourceStore& store, std::string_view path = kResourcePath);

    // The asset's entries as objects with at least "Bytes": one per stage-table variant for
    // "RawDataStageCollection", otherwise one.
    std::vector<nlohmann::json> Entries(std::string_view asset) const;

    // A key or resource list of an entry ("ViewKeys", "SpineValues", ...); empty when absent.
    static std::vector<std::string> List(const nlohmann::json& entry, std::string_view name);

    // The usual resource paths of an asset, used when the manifest does not name it.
    static std::vector<std::string> DefaultResources(std::string_view asset);

private:
    nlohmann::json tables_ = nlohmann::json::object();
};

}  // namespace Trelix6
