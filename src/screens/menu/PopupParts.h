/*
 * Looks widgets up by path under a pop-up's root and keeps them as weak references. A missing
 * child, a missing component and a widget destroyed later all read as null, and the wiring and
 * showing calls skip them.
 */
#pragma once

#include <functional>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace Trelix6 {

// Finding a pop-up's widgets under its object and wiring them: every listener removed,
// then exactly one added.
class PopupParts {
public:
    template <class T>
    static engine::WeakRef<T> Find(engine::GameObject& root, std::string_view path) {
        engine::GameObject* go = root.find(path);
        return engine::WeakRef<T>(go ? go->getComponent<T>() : nullptr);
    }

    static engine::WeakRef<engine::GameObject> Object(engine::GameObject& root, std::string_view path) {
        return engine::WeakRef<engine::GameObject>(root.find(path));
    }

    // Clearing first means wiring a reused pop-up again replaces its handler; otherwise one click
    // would run it twice. It also drops listeners added elsewhere.
    static void OnClick(const engine::WeakRef<engine::Button>& button, std::function<void()> handler) {
        engine::Button* b = button.get();
        if (!b) return;
        b->onClick().removeAllListeners();
        b->onClick().addListener(std::move(handler));
    }

    static void OnChange(const engine::WeakRef<engine::Toggle>& toggle, std::function<void(bool)> handler) {
        engine::Toggle* t = toggle.get();
        if (!t) return;
        t->onValueChanged().removeAllListeners();
        t->onValueChanged().addListener(std::move(handler));
    }

    static void SetShown(const engine::WeakRef<engine::GameObject>& go, bool on) {
        if (engine::GameObject* g = go.get()) g->setActive(on);
    }

    // Serves component references by switching the object they sit on; references to a GameObject
    // pick the plain overload above.
    template <class T>
    static void SetShown(const engine::WeakRef<T>& part, bool on) {
        if (T* p = part.get()) p->gameObject().setActive(on);
    }
};

}  // namespace Trelix6
