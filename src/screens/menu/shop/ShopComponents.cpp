/*
 * Registers the factories that attach the shop, its ball rows and the rescue list to scene
 * objects. The shop and rescue factories each hold their own copy of the services, so the caller's
 * object need not outlive the call; a row gets none and reaches them through its shop.
 */
#include "screens/menu/shop/ShopComponents.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "screens/menu/rescue/UIRescuePopupPanel.h"
#include "screens/menu/shop/UIBallShopCellViewItemPanel.h"
#include "screens/menu/shop/UIShopPopupPanel.h"

namespace Trelix6 {

void ShopComponents::Register(engine::ComponentRegistry& registry, const ShopServices& services) {
    using nlohmann::json;
    registry.add(UIShopPopupPanel::kTypeName, [services](engine::GameObject& go, const json& j) -> engine::Component& {
        auto& shop = go.addComponent<UIShopPopupPanel>(services);
        // A missing or non-numeric "rowHeight" leaves the panel's own default.
        if (auto it = j.find("rowHeight"); it != j.end() && it->is_number()) shop.RowHeight = it->get<float>();
        return shop;
    });
    registry.add(UIBallShopCellViewItemPanel::kTypeName, [](engine::GameObject& go, const json&) -> engine::Component& {
        return go.addComponent<UIBallShopCellViewItemPanel>();
    });
    registry.add(UIRescuePopupPanel::kTypeName, [services](engine::GameObject& go, const json&) -> engine::Component& {
        return go.addComponent<UIRescuePopupPanel>(services);
    });
}

}  // namespace Trelix6
