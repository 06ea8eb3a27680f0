/*
 * Gives UI tests a running engine, builders for widgets at known positions, and touch helpers.
 * Each touch helper queues a pointer change and then steps a frame, so its effects are in place
 * when it returns. SetUp() must run before anything is built, and a derived fixture that overrides
 * it has to call it first.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

// An engine with one scene and helpers that build canvases and boxes placed by their
// lower-left corner in the parent's rectangle (reference pixels on a root canvas).
class UiScene : public ::testing::Test {
protected:
    Engine engine;

    void SetUp() override {
        engine.makeCurrent();
        engine.createScene("Main", 1);
    }

    GameObject& canvas(const std::string& name, int order = 0, GameObject* parent = nullptr) {
        GameObject& go = engine.createObject(name, parent);
        Canvas& c = go.addComponent<Canvas>();
        c.setSortingOrder(order);
        // A nested canvas sorts by its own order only with this switch on; a root canvas is left
        // as it is.
        if (parent) c.setOverrideSorting(true);
        go.addComponent<GraphicRaycaster>();
        return go;
    }

    GameObject& box(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
        GameObject& go = parent.createChild(name);
        RectTransform& rt = RectTransform::of(go);
        // With both anchors and the pivot at the parent's lower-left corner, the size delta is the
        // plain size and the anchored position is the box's lower-left corner.
        rt.setAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rt.setPivot({0.0f, 0.0f});
        rt.setSizeDelta({w, h});
        rt.setAnchoredPosition({x, y});
        return go;
    }

    Image& image(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
        return box(parent, name, x, y, w, h).addComponent<Image>();
    }

    Button& button(GameObject& parent, const std::string& name, float x, float y, float w, float h, int* clicks) {
        GameObject& go = box(parent, name, x, y, w, h);
        go.addComponent<Image>();
        Button& b = go.addComponent<Button>();
        // The listener keeps the raw pointer, so the counter must outlive the last click on this
        // button. Null means no counting.
        if (clicks) b.onClick().addListener([clicks] { ++*clicks; });
        return b;
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.step(1.0f / 60.0f);
    }
    void down(Vector2 p) {
        engine.input().pointerDown(p, PointerSpace::Reference);
        frame();
    }
    void move(Vector2 p) {
        engine.input().pointerMove(p, PointerSpace::Reference);
        frame();
    }
    void up(Vector2 p) {
        engine.input().pointerUp(p, PointerSpace::Reference);
        frame();
    }
    void tap(Vector2 p) {
        // Press and release land in two separate frames, so a tap advances the engine by 2/60 s.
        down(p);
        up(p);
    }
};

}  // namespace engine::testing
