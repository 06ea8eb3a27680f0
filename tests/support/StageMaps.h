#pragma once

// Stage maps built by hand for tests: 11 columns and any number of rows, cells placed one
// by one.

#include <array>
#include <initializer_list>
#include <memory>
#include <string>

#include "data/maps/StageMapData.h"

namespace trelix::test {

class StageMapBuilder {
public:
    explicit StageMapBuilder(int rows = 13, std::string stageID = "test") {
        map->StageID = std::move(stageID);
        map->TheBlockDatas.emplace(kColumns, rows);
    }
    // A brick of kind `id` at (column, row); DataObjectIndex is the cell's position.
    StageMapBuilder& put(int c, int r, const std::string& id, int hp, const std::string& color = "BKC001") {
        auto cell = std::make_shared<Trelix6::StageMapBlockData>();
        cell->DataID = id;
        cell->HorzIndex = c;
        cell->VertIndex = r;
        cell->HealthPoint = hp;
        cell->DataObjectIndex = r * kColumns + c;
        cell->BlockColorID = color;
        (*map->TheBlockDatas)(c, r) = cell;
        return *this;
    }

    static constexpr int kColumns = 11;
    std::shared_ptr<Trelix6::StageMapData> map = std::make_shared<Trelix6::StageMapData>();
};

// A map of the board's size with the given bricks (column, row, hit points) of kind BLK001,
// numbered in the order given.
inline std::shared_ptr<Trelix6::StageMapData> MapWith(std::initializer_list<std::array<int, 3>> bricks,
                                                      int rows = 13, const std::string& color = "BKC002") {
    StageMapBuilder builder(rows);
    int index = 0;
    for (const auto& [c, r, hp] : bricks) {
        builder.put(c, r, "BLK001", hp, color);
        (*builder.map->TheBlockDatas)(c, r)->DataObjectIndex = index++;
    }
    return builder.map;
}

}  // namespace trelix::test
