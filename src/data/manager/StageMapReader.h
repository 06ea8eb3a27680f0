#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "data/maps/StageMapData.h"
#include "data/tables/BlockDataCollection.h"
#include "data/tables/GameModeType.h"

namespace Trelix6 {

// Turns the bytes of a map resource (plain or LZ4-framed) into a stage map the play world
// can build from. A map whose cells would land outside the board is refused: null and a
// logged error, so the caller can back out of the stage start.
class StageMapReader {
public:
    static constexpr int kColumns = 11;
    static constexpr int kInfinityEntryRow = 13;  // new Infinity rows enter here
    static constexpr int kInfinityGridRows = 15;
    static constexpr const char* kRescueColorID = "BKC001";

    // Rescue maps come back with every cell's colour set to kRescueColorID. `blocks` gives
    // the brick sizes; without it every brick counts as one cell.
    static std::shared_ptr<StageMapData> Read(std::span<const std::uint8_t> bytes, std::string_view resource,
                                              GameModeType mode, const BlockDataCollection* blocks);

    // True when every cell and every big brick fits the map's grid (Normal, Rescue) or the
    // board's columns and entry rows (Infinity); otherwise false with the reason in error.
    static bool Validate(const StageMapData& map, GameModeType mode, const BlockDataCollection* blocks,
                         std::string* error);
};

}  // namespace Trelix6
