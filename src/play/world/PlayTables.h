#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/containers/IntervalTree.h"
#include "play/world/IPlayTables.h"

namespace Trelix6 {

// Tables held in memory: filled from the loaded collections, or by tests.
class PlayTables : public IPlayTables {
public:
    void SetBlocks(std::vector<BlockData> blocks);
    void SetColors(std::vector<BlockColorData> colors);
    void SetItems(std::vector<ItemData> items);
    // Rows serve the turn counters TurnMin - 1 to TurnMax - 1.
    void SetInfinityRows(std::vector<InfinityStageData> rows);
    void SetBandColors(const std::array<engine::Color, 5>& bands) { bands_ = bands; }

    const BlockData* FindBlockData(std::string_view id) const override;
    const BlockColorData* FindBlockColorData(std::string_view id) const override;
    const ItemData* FindItemData(std::string_view id) const override;
    std::vector<InfinityStageData>& InfinityRows() override { return infinityRows_; }
    InfinityStageData* QueryInfinityRow(std::int32_t turn) override;
    engine::Color GetNormalizedColor(std::int32_t curValue, std::int32_t maxValue) const override;
    engine::Color GetNormalizedColorSpan(std::int32_t curValue, std::int32_t maxValue, std::int32_t& low,
                                         std::int32_t& high) const override;

    // The band (0 to 4) of curValue out of maxValue.
    static int NormalizedBand(std::int32_t curValue, std::int32_t maxValue);
    // The values low to high around curValue (0 or more) in its band out of maxValue.
    static void NormalizedBandSpan(std::int32_t curValue, std::int32_t maxValue, std::int32_t& low,
                                   std::int32_t& high);

private:
    std::vector<BlockData> blocks_;
    std::vector<BlockColorData> colors_;
    std::vector<ItemData> items_;
    std::vector<InfinityStageData> infinityRows_;
    IntervalTree<int> rangeTree_;
    std::unordered_map<std::string, std::size_t> blockIndex_, colorIndex_, itemIndex_;
    std::array<engine::Color, 5> bands_{engine::Color{0.35f, 0.75f, 0.95f, 1.0f}, engine::Color{0.4f, 0.85f, 0.5f, 1.0f},
                                        engine::Color{0.95f, 0.85f, 0.3f, 1.0f}, engine::Color{0.95f, 0.55f, 0.25f, 1.0f},
                                        engine::Color{0.9f, 0.3f, 0.3f, 1.0f}};
};

}  // namespace Trelix6
