/*
 * Finds and wires the two answers of the quit question. Yes runs Quit, which closes the pop-up and
 * leaves the exit itself to a delayed engine call; No only closes.
 */
#include "screens/menu/UIExitPanel.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"

namespace Trelix6 {

void UIExitPanel::OnCreate() {
    UIPopupPanel::OnCreate();
    engine::GameObject* yes = gameObject().find("Window/YesBtn");
    engine::GameObject* no = gameObject().find("Window/NoBtn");
    YesBtn = yes ? yes->getComponent<engine::Button>() : nullptr;
    NoBtn = no ? no->getComponent<engine::Button>() : nullptr;
    // The buttons keep the handlers, so these hold the panel weakly and do nothing once it is
    // gone.
    engine::WeakRef<UIExitPanel> self(this);
    if (engine::Button* b = YesBtn.get()) {
        b->onClick().removeAllListeners();
        b->onClick().addListener([self] {
            if (UIExitPanel* p = self.get()) p->Quit();
        });
    }
    if (engine::Button* b = NoBtn.get()) {
        b->onClick().removeAllListeners();
        b->onClick().addListener([self] {
            if (UIExitPanel* p = self.get()) p->Close();
        });
    }
}

void UIExitPanel::Quit() {
    Close();
    engine::Log::info("UIExitPanel: quitting");
    // The quit comes a frame later, once the pop-up has closed; it outlives the pop-up.
    engine::Engine::get().delayCall(0.0f, [quit = quit_] {
        // The function was copied into the call, so nothing here touches the panel. An empty one
        // falls back to the engine's own quit request.
        if (quit)
            quit();
        else
            engine::Engine::get().requestQuit();
    });
}

}  // namespace Trelix6
