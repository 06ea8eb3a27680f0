/*
 * Keeps the neighbourhood offsets in one shared table and turns text into enumeration values
 * through small name lists. The table starts empty, and callers can read it by depth once
 * InitGridAroundRelativeXY has run.
 */
#include "play/core/Constant.h"

#include <utility>

namespace Trelix6 {

namespace {

// The static local is built on first call, so code running during static initialization can't meet
// an unconstructed table.
std::vector<std::vector<GridCoordinate>>& aroundTable() {
    static std::vector<std::vector<GridCoordinate>> table;
    return table;
}

// Compares exactly, case included. Unknown or empty text gives 0, which a caller can't tell from a
// name whose value is 0.
template <class E, std::size_t N>
E parseByName(std::string_view text, const std::pair<std::string_view, E> (&names)[N]) {
    for (const auto& [name, value] : names)
        if (name == text) return value;
    return static_cast<E>(0);
}

}  // namespace

const std::vector<std::vector<GridCoordinate>>& Constant::GridAroundRelativeXY() { return aroundTable(); }

bool Constant::IsGridAroundRelativeXYReady() { return !aroundTable().empty(); }

// assign replaces the old lists, so a repeated call rebuilds the table instead of doubling it.
void Constant::InitGridAroundRelativeXY() {
    auto& table = aroundTable();
    table.assign(GridAroundDepthCount, {});
    for (int d = 0; d < GridAroundDepthCount; ++d) {
        auto& list = table[d];
        // The square's cells less the centre: depth 0 needs 0, depth 1 needs 3 x 3 - 1 = 8 and
        // depth 10 needs 21 x 21 - 1 = 440.
        list.reserve(static_cast<std::size_t>((2 * d + 1) * (2 * d + 1) - 1));
        for (int x = -d; x <= d; ++x)
            for (int y = -d; y <= d; ++y)
                if (x != 0 || y != 0) list.push_back({x, y});
    }
}

void Constant::ResetGridAroundRelativeXY() { aroundTable().clear(); }

BallReflectType Constant::ParseBallReflectType(std::string_view text) {
    static const std::pair<std::string_view, BallReflectType> names[] = {
        {"Normal", BallReflectType::Normal}, {"Random", BallReflectType::Random}};
    return parseByName(text, names);
}

ShopType Constant::ParseShopType(std::string_view text) {
    static const std::pair<std::string_view, ShopType> names[] = {{"Ad", ShopType::Ad},
                                                                  {"Free", ShopType::Free}};
    return parseByName(text, names);
}

UnifiedRewardCategory Constant::ParseUnifiedRewardCategory(std::string_view text) {
    static const std::pair<std::string_view, UnifiedRewardCategory> names[] = {
        {"Parade", UnifiedRewardCategory::Parade},
        {"StarPass", UnifiedRewardCategory::StarPass},
        {"StarPassSub", UnifiedRewardCategory::StarPassSub}};
    return parseByName(text, names);
}

ItemType Constant::ParseItemType(std::string_view text) {
    static const std::pair<std::string_view, ItemType> names[] = {
        {"Inventory", ItemType::Inventory}, {"OneTime", ItemType::OneTime}, {"AD", ItemType::AD}};
    return parseByName(text, names);
}

GameModeType Constant::ParseGameModeType(std::string_view text) {
    static const std::pair<std::string_view, GameModeType> names[] = {
        {"Normal", GameModeType::Normal},
        {"Infinity", GameModeType::Infinity},
        {"Rescue", GameModeType::Rescue}};
    return parseByName(text, names);
}

}  // namespace Trelix6
