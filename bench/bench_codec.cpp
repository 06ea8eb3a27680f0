// Encode and decode of a player record with 500 stage records (targets: 200 us and 300 us).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/codec/MessagePackCodec.h"
#include "data/save/PackedUserData.h"

namespace {

using namespace Trelix6;

// The id is taken by value and moved into the item. Passing nullopt leaves the item without an id,
// as the currency entries do.
std::shared_ptr<PackedUnifiedInventoryItem> Item(UnifiedInventoryItemType type, std::optional<std::string> id,
                                                 std::int64_t quantity) {
    auto item = std::make_shared<PackedUnifiedInventoryItem>();
    item->ItemType = type;
    item->ID = std::move(id);
    item->Quantity = quantity;
    return item;
}

// Builds a record whose size grows with stageCount, while its other parts stay fixed. Nothing in
// it is random, so the encode and both decode benchmarks work on the same content. The optional
// members must be emplaced before they are filled through -> or push_back.
std::shared_ptr<PackedUserData> PlayerWithStages(int stageCount) {
    auto user = std::make_shared<PackedUserData>();
    user->ThePackedServiceData = std::make_shared<PackedServiceData>();
    user->ThePackedServiceData->StatisticsDict.emplace();
    for (int i = 1; i <= 5; ++i) user->ThePackedServiceData->StatisticsDict->add("GameEnd_RescueFirst_" + std::to_string(i), i);
    user->ThePackedUserPersonalData = std::make_shared<PackedUserPersonalData>();
    user->ThePackedUserPersonalData->MUID = "6a1f0c2e-9b7d-4c55-8d0e-3f2a1b4c5d6e";
    user->ThePackedUserPersonalData->ResetRescueLevelIndices(5);
    user->ThePackedUserStageInfo.emplace();
    for (int i = 0; i < stageCount; ++i) {
        auto stage = std::make_shared<PackedUserStageInfo>();
        stage->StageIndex = i;
        // With 500 stages the ids run from STG1000 to STG1499, so they all have the same length.
        stage->StageID = "STG" + std::to_string(1000 + i);
        // Count and rank cycle with different periods, 4 and 3, so neighbouring stages differ.
        // Stage 5, for example, gets count 2 and rank 3.
        stage->ClearCount = 1 + i % 4;
        stage->ClearRank = 1 + i % 3;
        stage->HighScore = 1;
        user->ThePackedUserStageInfo->push_back(stage);
    }
    user->ThePackedUserUnifiedInventory = std::make_shared<PackedUserUnifiedInventory>();
    auto& lists = user->ThePackedUserUnifiedInventory->UnifiedInventoryDict.emplace();
    // The outer braces fill the optional and the inner ones list its items. The two currency
    // entries share a type and have no id, so only their quantity tells them apart.
    lists[UnifiedInventoryItemType::Currency] = {{Item(UnifiedInventoryItemType::Currency, std::nullopt, 125000),
                                                  Item(UnifiedInventoryItemType::Currency, std::nullopt, 1320)}};
    lists[UnifiedInventoryItemType::Log] = {{Item(UnifiedInventoryItemType::Log, "ABTestingIndex", 1),
                                             Item(UnifiedInventoryItemType::Log, "StageLastTouchIndex", stageCount - 1),
                                             Item(UnifiedInventoryItemType::Log, "SendFirstUserStage0", 1)}};
    auto& balls = lists[UnifiedInventoryItemType::BallInventory].emplace();
    // Gives BAL101 to BAL130, each with quantity 0.
    for (int i = 1; i <= 30; ++i) balls.push_back(Item(UnifiedInventoryItemType::BallInventory, "BAL" + std::to_string(100 + i), 0));
    auto& items = lists[UnifiedInventoryItemType::GameItem].emplace();
    for (int i = 1; i <= 4; ++i) items.push_back(Item(UnifiedInventoryItemType::GameItem, "ITM00" + std::to_string(i), 3));
    auto& modes = user->GameModeIntDict.emplace();
    // Emplacing without adding leaves a dictionary that is present but empty, which is a different
    // state from an unset optional. Normal and Rescue stay that way; Infinity gets two entries.
    modes[GameModeType::Normal].emplace();
    modes[GameModeType::Infinity].emplace();
    modes[GameModeType::Infinity]->add("BestScore", 52000);
    modes[GameModeType::Infinity]->add("BestTurn", 140);
    modes[GameModeType::Rescue].emplace();
    return user;
}

// The record is built once before the loop, so only Serialize and the release of its output are
// timed. The byte counter holds the size from the last pass.
void BM_EncodePlayerRecord500Stages(benchmark::State& state) {
    const auto user = PlayerWithStages(500);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto out = MessagePackCodec::Serialize(user);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodePlayerRecord500Stages)->Unit(benchmark::kMicrosecond);

void BM_DecodePlayerRecord500Stages(benchmark::State& state) {
    // Encoded once outside the timed loop, so the figure is for decoding alone.
    const auto bytes = MessagePackCodec::Serialize(PlayerWithStages(500));
    for (auto _ : state) {
        auto read = MessagePackCodec::Deserialize<PackedUserData>(bytes);
        // A failed decode marks the whole benchmark as an error, so the time of an aborted read is
        // not reported as a result.
        if (!read.Ok()) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(read.Record.get());
    }
}
BENCHMARK(BM_DecodePlayerRecord500Stages)->Unit(benchmark::kMicrosecond);

void BM_DecodeFramedPlayerRecord500Stages(benchmark::State& state) {
    // Framed bytes must be read back with DeserializeFramed. The record is the one used in the
    // plain decode, so the gap between the two figures is the cost of the frame.
    const auto bytes = MessagePackCodec::SerializeFramed(PlayerWithStages(500));
    for (auto _ : state) {
        auto read = MessagePackCodec::DeserializeFramed<PackedUserData>(bytes);
        if (!read.Ok()) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(read.Record.get());
    }
}
BENCHMARK(BM_DecodeFramedPlayerRecord500Stages)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
