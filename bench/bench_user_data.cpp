/*
 * Times saving, encoding and loading a player record through the process-wide DataManager and
 * UserData instances. Each benchmark builds a SaveFolder before its timed loop, which points both
 * instances at a temporary folder and fills the record, and then works on UserData::Instance(). As
 * that state is shared, only one SaveFolder may be alive at a time; its destructor resets the
 * instances for the next benchmark.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/codec/MessagePackCodec.h"
#include "data/manager/DataManager.h"
#include "data/user/UserData.h"
#include "engine/base/FileStore.h"
#include "engine/base/Log.h"
#include "engine/base/PreferenceStore.h"
#include "engine/base/ResourceStore.h"
#include "support/TempFolder.h"

using namespace Trelix6;

namespace {

constexpr int kStageRecords = 500;

// A player record over a temporary save folder, with 500 stage records.
class SaveFolder {
public:
    // Both instances are reset before they are configured, so nothing from an earlier benchmark
    // run carries over.
    SaveFolder() {
        engine::Log::setConsoleEnabled(false);
        DataManager::ResetForTests();
        UserData::ResetForTests();
        DataManagerContext dm;
        dm.Resources = std::make_shared<engine::ResourceStore>(root_ / "assets");  // no tables: empty ones
        DataManager::Configure(dm);
        UserDataContext ud;
        ud.Files = std::make_shared<engine::FileStore>(engine::StorageFolders{root_ / "data", root_ / "cache"});
        ud.Files->prepare();
        ud.Preferences = std::make_shared<engine::PreferenceStore>(*ud.Files);
        ud.DeviceUniqueIdentifier = "bench-device";
        UserData::Configure(ud);
        UserData& user = UserData::Instance();
        auto& stages = *user.ThePackedUserData()->ThePackedUserStageInfo;
        for (int i = 0; i < kStageRecords; ++i) {
            auto info = std::make_shared<PackedUserStageInfo>();
            // The values cycle to vary the records: i = 10 gives STG1010 with clear count 4 and
            // rank 2.
            info->StageIndex = i;
            info->StageID = "STG" + std::to_string(1000 + i);
            info->ClearCount = i % 7 + 1;
            info->ClearRank = i % 3 + 1;
            info->PropertyChanged = user.ChangeHandler();
            stages.push_back(info);
        }
        // Called once the list is complete, because the loop pushes records straight into it.
        user.UpdateUserStageInfoDict();
    }
    // A destructor's body runs before the members are destroyed, so the instances are reset while
    // the temporary folder object still exists.
    ~SaveFolder() {
        UserData::ResetForTests();
        DataManager::ResetForTests();
        engine::Log::reset();
    }

private:
    // Must stay declared before root_: members are initialised in declaration order and root_
    // reads folder_.path().
    const trelix::test::TempFolder folder_{"trelix-bench-save"};
    const std::filesystem::path root_ = folder_.path();
};

}  // namespace

// The late-frame save of a dirty record with 500 stage records: encode and atomic write.
static void BM_SaveUserData500Stages(benchmark::State& state) {
    SaveFolder folder;
    UserData& user = UserData::Instance();
    for (auto _ : state) {
        // Marks the record dirty again in each pass; the check below would otherwise have nothing
        // to save after the first one.
        user.PropertyChanged();
        user.CheckDirtyUserData();
    }
    // Encoded once more after the loop, so reporting the size costs no measured time.
    state.counters["bytes"] = static_cast<double>(MessagePackCodec::Serialize(user.ThePackedUserData()).size());
}
BENCHMARK(BM_SaveUserData500Stages)->Unit(benchmark::kMicrosecond);

// The encode alone.
static void BM_EncodeUserData500Stages(benchmark::State& state) {
    SaveFolder folder;
    const auto& record = UserData::Instance().ThePackedUserData();
    for (auto _ : state) benchmark::DoNotOptimize(MessagePackCodec::Serialize(record));
}
BENCHMARK(BM_EncodeUserData500Stages)->Unit(benchmark::kMicrosecond);

// The load path of a saved record: decode, repair, upgrade check, mapping, "/lod" read.
static void BM_LoadUserData500Stages(benchmark::State& state) {
    SaveFolder folder;
    UserData& user = UserData::Instance();
    user.CheckDirtyLocalOnlyData();
    // Encoded once up front, so the loop times loading alone, over the same bytes each pass.
    const auto bytes = MessagePackCodec::Serialize(user.ThePackedUserData());
    for (auto _ : state) {
        const auto result = user.LoadRawDataExternal(bytes);
        benchmark::DoNotOptimize(result.Ok);
    }
}
BENCHMARK(BM_LoadUserData500Stages)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
