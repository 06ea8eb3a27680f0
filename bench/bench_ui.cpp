// Pointer routing and draw-list building over a menu-sized widget tree: a touch costs a
// scan of every canvas, and the draw list is rebuilt every frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// `panels` panels of 4 x 5 buttons, each button with a label: 41 graphics per panel.
void buildMenu(Engine& e, int panels) {
    // Panels get a size but no position, so they pile up at the same default place and each one
    // added deepens the overlap under the pointer.
    GameObject& root = e.createObject("Canvas");
    root.addComponent<Canvas>();
    root.addComponent<GraphicRaycaster>();
    for (int p = 0; p < panels; ++p) {
        GameObject& panel = root.createChild("Panel" + std::to_string(p));
        RectTransform::of(panel).setSizeDelta({700, 1200});
        panel.addComponent<Image>();
        for (int i = 0; i < 20; ++i) {
            GameObject& b = panel.createChild("Btn" + std::to_string(i));
            RectTransform& rt = RectTransform::of(b);
            rt.setSizeDelta({150, 150});
            // Column is i % 4 and row is i / 4, at a pitch of 160 for 150-wide buttons, which
            // leaves gaps of 10. Button 0 sits at (-240, -400) and button 19, column 3 of row 4,
            // at (240, 240).
            rt.setAnchoredPosition({-240.0f + float(i % 4) * 160.0f, -400.0f + float(i / 4) * 160.0f});
            b.addComponent<Image>();
            b.addComponent<Button>();
            // Labels add to the drawn graphics but not to the raycast targets.
            b.createChild("Label").addComponent<Text>().setRaycastTarget(false);
        }
    }
}

void BM_Raycast(benchmark::State& state) {
    Engine e;
    e.makeCurrent();
    e.createScene("Main", 1);
    buildMenu(e, static_cast<int>(state.range(0)));
    std::vector<RaycastHit> hits;
    for (auto _ : state) {
        // clear() keeps the storage, so the vector's growth is paid in the first passes and not in
        // each one.
        hits.clear();
        e.eventSystem().raycastAll({360, 640}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
// One panel against ten, 41 graphics against 410, shows how the cost grows with the tree.
BENCHMARK(BM_Raycast)->Arg(1)->Arg(10);

void BM_DrawList(benchmark::State& state) {
    Engine e;
    e.makeCurrent();
    e.createScene("Main", 1);
    buildMenu(e, static_cast<int>(state.range(0)));
    std::vector<DrawItem> items;
    for (auto _ : state) {
        items.clear();
        DrawList::build(e, items);
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_DrawList)->Arg(1)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
