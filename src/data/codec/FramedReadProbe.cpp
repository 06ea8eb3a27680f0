/*
 * Maps a selector number to a record type and runs a framed read of the input as that type. A
 * fixed table holds one instance of the read template per type, and selectors wrap around its
 * length.
 */
#include "data/codec/FramedReadProbe.h"

#include <array>
#include <cstdlib>

#include "data/codec/AllRecords.h"
#include "data/codec/MessagePackCodec.h"

namespace Trelix6 {

namespace {

template <class T>
bool ReadAs(std::span<const std::uint8_t> input) {
    const DecodeResult<T> first = MessagePackCodec::DeserializeFramed<T>(input);
    // Refused input is an ordinary outcome and gives false.
    if (!first.Ok()) return false;
    // What was read must write and read again.
    const auto again = MessagePackCodec::DeserializeFramed<T>(MessagePackCodec::SerializeFramed<T>(first.Record.get()));
    // A record that was just read but does not survive its own writing is a codec error, so the
    // process stops here for the fuzzer to notice.
    if (!again.Ok()) std::abort();
    return true;
}

struct ProbeEntry {
    std::string_view Name;
    bool (*Read)(std::span<const std::uint8_t>);
};

#define TRELIX_PROBE(T) ProbeEntry{T::kTypeName, &ReadAs<T>}

// The order decides which type a selector picks, so moving entries changes what an existing input
// is read as.
constexpr std::array kProbes = {
    TRELIX_PROBE(PackedUserData),
    TRELIX_PROBE(PackedLocalOnlyData),
    TRELIX_PROBE(StageMapData),
    TRELIX_PROBE(BallDataCollection),
    TRELIX_PROBE(BlockColorDataCollection),
    TRELIX_PROBE(BlockDataCollection),
    TRELIX_PROBE(DailyRewardDataCollection),
    TRELIX_PROBE(GameSettingDataCollection),
    TRELIX_PROBE(InfinityStageDataCollection),
    TRELIX_PROBE(ItemDataCollection),
    TRELIX_PROBE(MarketDataCollection),
    TRELIX_PROBE(SoundDataCollection),
    TRELIX_PROBE(StageDataCollection),
    TRELIX_PROBE(StageRescueDataCollection),
    TRELIX_PROBE(UnifiedRewardDataCollection),
    TRELIX_PROBE(LocalizationDataCollection),
};

#undef TRELIX_PROBE

}  // namespace

int FramedReadProbe::TypeCount() { return static_cast<int>(kProbes.size()); }

std::string_view FramedReadProbe::TypeName(int selector) {
    return kProbes[static_cast<std::size_t>(selector % TypeCount())].Name;
}

bool FramedReadProbe::Read(std::uint8_t selector, std::span<const std::uint8_t> input) {
    // With 16 entries, selector 18 picks index 2, StageMapData.
    return kProbes[selector % kProbes.size()].Read(input);
}

}  // namespace Trelix6
