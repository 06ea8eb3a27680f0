/*
 * Keeps the play tables in memory and answers lookups by ID, by turn and by health band. A Set
 * call replaces a table and its index, and the finders return pointers into that table, so a
 * pointer must not be kept across the next Set call. Colours come from five bands, and the span
 * variant also reports the range of values over which the colour stays the same.
 */
#include "play/world/PlayTables.h"

#include <limits>

namespace Trelix6 {

namespace {

// Rows without an ID are left out of the index, and of two rows with the same ID the first wins,
// since emplace keeps an existing key.
template <class Row>
void indexRows(const std::vector<Row>& rows, std::unordered_map<std::string, std::size_t>& index) {
    index.clear();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].ID) index.emplace(*rows[i].ID, i);
}

template <class Row>
const Row* findRow(const std::vector<Row>& rows, const std::unordered_map<std::string, std::size_t>& index,
                   std::string_view id) {
    auto it = index.find(std::string(id));
    return it == index.end() ? nullptr : &rows[it->second];
}

}  // namespace

void PlayTables::SetBlocks(std::vector<BlockData> blocks) {
    blocks_ = std::move(blocks);
    indexRows(blocks_, blockIndex_);
}

void PlayTables::SetColors(std::vector<BlockColorData> colors) {
    colors_ = std::move(colors);
    indexRows(colors_, colorIndex_);
}

void PlayTables::SetItems(std::vector<ItemData> items) {
    items_ = std::move(items);
    indexRows(items_, itemIndex_);
}

void PlayTables::SetInfinityRows(std::vector<InfinityStageData> rows) {
    infinityRows_ = std::move(rows);
    rangeTree_.Clear();
    // A row with TurnMin 1 and TurnMax 10 answers turns 0 to 9. The tree holds the row's position,
    // not its address.
    for (std::size_t i = 0; i < infinityRows_.size(); ++i)
        rangeTree_.Add(infinityRows_[i].TurnMin - 1, infinityRows_[i].TurnMax - 1, static_cast<int>(i));
}

const BlockData* PlayTables::FindBlockData(std::string_view id) const { return findRow(blocks_, blockIndex_, id); }

const BlockColorData* PlayTables::FindBlockColorData(std::string_view id) const {
    return findRow(colors_, colorIndex_, id);
}

const ItemData* PlayTables::FindItemData(std::string_view id) const { return findRow(items_, itemIndex_, id); }

InfinityStageData* PlayTables::QueryInfinityRow(std::int32_t turn) {
    std::vector<int> found = rangeTree_.Query(turn);
    return found.empty() ? nullptr : &infinityRows_[static_cast<std::size_t>(found.front())];
}

int PlayTables::NormalizedBand(std::int32_t curValue, std::int32_t maxValue) {
    if (maxValue == 0 || curValue == maxValue) return 4;
    if (curValue == 0) return 0;
    const float n = static_cast<float>(curValue) / static_cast<float>(maxValue);
    // The first threshold at or above the ratio ends the band below it: 50 of 100 gives 0.5, the
    // first threshold to reach it is 0.6, so the band is 2. Above 0.8 no threshold matches and the
    // band is 4.
    for (int i = 0; i < 5; ++i)
        if (static_cast<float>(i) * 0.2f >= n) return i == 0 ? 0 : i - 1;
    return 4;
}

void PlayTables::NormalizedBandSpan(std::int32_t curValue, std::int32_t maxValue, std::int32_t& low,
                                    std::int32_t& high) {
    constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
    low = high = curValue;
    if (curValue < 0) return;
    if (maxValue <= 0) {  // one band for every value
        low = 0;
        high = kTop;
        return;
    }
    // From 0 up the band never falls as the value grows (a float quotient against fixed
    // thresholds; maxValue and the values above it are in the top band), so each end of the
    // span is found by halving between a value in the band and one outside it.
    const int band = NormalizedBand(curValue, maxValue);
    // The start value -1 stands for a value outside the band and is never evaluated itself. 64
    // bits keep the difference from overflowing when curValue is the largest int32. For 50 of 100
    // the two searches give 41 to 60.
    std::int64_t in = curValue, out = -1;
    while (out + 1 < in) {
        const std::int64_t mid = out + (in - out) / 2;
        (NormalizedBand(static_cast<std::int32_t>(mid), maxValue) == band ? in : out) = mid;
    }
    low = static_cast<std::int32_t>(in);
    if (band == NormalizedBand(maxValue, maxValue)) {
        high = kTop;
        return;
    }
    in = curValue;
    out = maxValue;
    while (in + 1 < out) {
        const std::int64_t mid = in + (out - in) / 2;
        (NormalizedBand(static_cast<std::int32_t>(mid), maxValue) == band ? in : out) = mid;
    }
    high = static_cast<std::int32_t>(in);
}

engine::Color PlayTables::GetNormalizedColor(std::int32_t curValue, std::int32_t maxValue) const {
    return bands_[static_cast<std::size_t>(NormalizedBand(curValue, maxValue))];
}

engine::Color PlayTables::GetNormalizedColorSpan(std::int32_t curValue, std::int32_t maxValue, std::int32_t& low,
                                                 std::int32_t& high) const {
    NormalizedBandSpan(curValue, maxValue, low, high);
    return GetNormalizedColor(curValue, maxValue);
}

}  // namespace Trelix6
