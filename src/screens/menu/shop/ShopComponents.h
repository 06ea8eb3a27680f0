#pragma once

#include "screens/menu/shop/ShopServices.h"

namespace engine {
class ComponentRegistry;
}

namespace Trelix6 {

// The scene component types of the shop and the rescue list: "UIShopPopupPanel" (with
// "rowHeight"), its row "UIBallShopCellViewItemPanel" and "UIRescuePopupPanel".
class ShopComponents {
public:
    static void Register(engine::ComponentRegistry& registry, const ShopServices& services);
};

}  // namespace Trelix6
