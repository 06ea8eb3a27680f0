#pragma once

#include <memory>

#include "app/boot/MenuWiring.h"
#include "screens/menu/shop/ShopServices.h"

namespace engine {
class ComponentRegistry;
}

namespace Trelix6 {

struct PlayScreenPorts;

// Wires the shop, the rescue list and the rescue result panels to the application: the
// menu's services, the heads-up panel's gold button and mascot, analytics and the rescue
// start; and registers their scene components.
class ShopWiring {
public:
    static ShopServices MakeShopServices(MenuWiring::Instantiate instantiate);
    static void Register(engine::ComponentRegistry& registry, MenuWiring::Instantiate instantiate,
                         std::shared_ptr<const PlayScreenPorts> ports);
};

}  // namespace Trelix6
