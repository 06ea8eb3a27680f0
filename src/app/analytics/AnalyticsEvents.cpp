/*
 * Builds event names and parameters as plain values and sends nothing itself. Stage indices come
 * in counted from zero and go out as text counted from one, while the band in a name is taken from
 * the zero-based index. LevelEnd and LevelItem leave out the events whose condition does not hold,
 * so their result can be empty.
 */
#include "app/analytics/AnalyticsEvents.h"

namespace Trelix6 {

namespace {

AnalyticsParam Text(std::string name, std::string value) { return {std::move(name), std::move(value)}; }
AnalyticsParam Int(std::string name, std::int64_t value) { return {std::move(name), value}; }

}  // namespace

// A negative index gives "" as well; names are then built without a band, so index 1200 yields
// "GameEnd_StageTotal".
std::string AnalyticsEvents::IndexBand(std::int32_t v) {
    if (v >= 0 && v <= 299) return "1";
    if (v >= 300 && v <= 599) return "2";
    if (v >= 600 && v <= 899) return "3";
    if (v >= 900 && v <= 1199) return "4";
    return "";
}

AnalyticsEvents::Event AnalyticsEvents::InGameFlow(const std::string& key, const std::string& value) {
    return {"FlowInGame", {Text(key, value)}};
}

AnalyticsEvents::Event AnalyticsEvents::Service(const std::string& key, const std::string& value) {
    return {"Service_" + key, {Text("Value", value)}};
}

std::vector<AnalyticsEvents::Event> AnalyticsEvents::LevelEnd(GameModeType mode, bool isSuccess, bool isFirstTouch,
                                                              std::int32_t value) {
    // Widened before the addition, so the largest 32-bit index cannot overflow.
    const std::string n = std::to_string(static_cast<std::int64_t>(value) + 1);
    std::vector<Event> out;
    if (mode == GameModeType::Rescue) {
        const auto add = [&](const char* suffix) { out.push_back({std::string("GameEndRescue_") + suffix, {Text("Number", n)}}); };
        if (isFirstTouch) {
            add("RescueTotal_First");
            add(isSuccess ? "RescueWin_First" : "RescueLose_First");
        }
        add("RescueTotal");
        add(isSuccess ? "RescueWin" : "RescueLose");
    } else if (mode == GameModeType::Normal) {
        // A first try won at index 299 gives "GameEnd1_StageTotalFirst", "GameEnd1_StageWinFirst",
        // "GameEnd1_StageTotal" and "GameEnd1_StageWin", each with Stage "300". A loss has no
        // event of its own here, unlike in rescue mode.
        const std::string prefix = "GameEnd" + IndexBand(value);
        const auto add = [&](const char* suffix) { out.push_back({prefix + suffix, {Text("Stage", n)}}); };
        if (isFirstTouch) {
            add("_StageTotalFirst");
            if (isSuccess) add("_StageWinFirst");
        }
        add("_StageTotal");
        if (isSuccess) add("_StageWin");
    }
    return out;
}

std::vector<AnalyticsEvents::Event> AnalyticsEvents::LevelItem(std::int32_t value, const ItemUse& use) {
    const std::string prefix = "GameEndItem" + IndexBand(value);
    const std::string n = std::to_string(static_cast<std::int64_t>(value) + 1);
    std::vector<Event> out;
    if (use.UseFirstChance) out.push_back({prefix + "_UseFirstChance", {Text("Stage", n)}});
    if (use.LastChanceRealLogCount > 0)
        out.push_back({prefix + "_LastChanceUse", {Text("Stage", n), Int("LastChanceRealLogCount", use.LastChanceRealLogCount)}});
    // Names count items from one, the array from zero: ItemUseCounts[2] = 4 gives "_Item3Use" with
    // UseCount 4.
    for (int k = 1; k <= 4; ++k)
        if (use.ItemUseCounts[k - 1] > 0)
            out.push_back({prefix + "_Item" + std::to_string(k) + "Use",
                           {Text("Stage", n), Int("UseCount", use.ItemUseCounts[k - 1])}});
    return out;
}

std::vector<AnalyticsEvents::Event> AnalyticsEvents::GoldSpend(const std::string& dataID, const std::string& place) {
    return {{"GoldSpend_Total", {Text("DataID", dataID)}}, {"GoldSpend_" + place, {Text("DataID", dataID)}}};
}

}  // namespace Trelix6
