// Frame time of the main menu in the desktop window while its stage list scrolls: the
// menu as the main scene builds it (read from the built Main.json), the overlay's pools,
// the built tables and a fresh player record; the list moves up and down through every
// row, recycling its rows. Prints the median and 95th percentile of the whole frame
// (update, drawing and present) in milliseconds.
//   menu_frame_time [frames] [assets]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/manager/DataManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/AnimComponents.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/ResourceStore.h"
#include "engine/pool/PoolComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/UiComponents.h"
#include "framework/localization/ILocalizationSource.h"
#include "framework/localization/LocalizeTMText.h"
#include "play/controller/HeadlessPlayRuntime.h"
#include "screens/menu/MenuComponents.h"
#include "screens/menu/MenuScreenStandIns.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The node at a path of names in a scene file.
json NodeAt(const json& scene, const std::string& path) {
    // Walks down one name per pass. For "MainCanvas/MainMenuPanel" the first pass looks for
    // MainCanvas among the roots, the second for MainMenuPanel among its children. The const
    // lookups by key need the key to exist, so the scene must have "roots" and each node passed
    // through must have "children".
    const json* nodes = &scene["roots"];
    const json* found = nullptr;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        found = nullptr;
        // The search doesn't stop at a match, so among siblings of the same name the last one
        // wins.
        for (const auto& n : *nodes)
            if (n.value("name", "") == name) found = &n;
        // Ends at the first missing name, with found null, or at the last name of the path, with
        // found set.
        if (!found || slash == std::string::npos) break;
        nodes = &(*found)["children"];
        start = slash + 1;
    }
    // Returns a copy of the node with its whole subtree, or a null value when the path leads
    // nowhere.
    return found ? *found : json();
}

// The built texts in English, with the labels' own fonts.
class EnglishTexts : public Net::Orvane::Localization::ILocalizationSource {
public:
    using LabelFont = Net::Orvane::Localization::LabelFont;
    SystemLanguage CurrentLanguage() override { return SystemLanguage::English; }
    // Each level may be absent: the table, the row for the key, the row's texts and the entry for
    // the language. Any gap gives nullopt instead of an empty text. The language asked for is
    // honoured here, though CurrentLanguage() always answers English.
    std::optional<std::string> Text(std::string_view key, SystemLanguage language) override {
        const auto& dict = Trelix6::DataManager::Instance().RawLocalizationDataCollection()->LocalizationDataDict;
        const auto* row = dict ? dict->find(std::string(key)) : nullptr;
        if (!row || !*row || !(*row)->Text) return std::nullopt;
        const auto* text = (*row)->Text->find(language);
        return text && *text ? std::optional<std::string>(**text) : std::nullopt;
    }
    std::optional<LabelFont> FontOf(SystemLanguage) override { return std::nullopt; }
    std::optional<SystemLanguage> LanguageOfFont(std::string_view) override { return std::nullopt; }
    int PendingLoads() override { return 0; }
};

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 700;
    const fs::path assets = argc > 2 ? fs::path(argv[2]) : fs::path("assets");
    // Declared before the runtime, which keeps its data in this folder, so the folder object
    // outlives it.
    const trelix::test::TempFolder scratch("menu-frame-time");
    const fs::path folder = scratch.path();
    Trelix6::HeadlessPlayRuntime::Options options;
    options.Assets = assets;
    options.DataFolder = folder;
    Trelix6::HeadlessPlayRuntime runtime(options);
    // The engine belongs to the runtime, so it's only borrowed here and must not be used after the
    // runtime is gone.
    engine::Engine& engine = runtime.Engine();

    engine::SdlBackend backend(engine::SdlBackend::Options{"Trelix menu frame time", 450, 800, false, false});
    if (!backend.open(engine)) return 1;
    if (!backend.loadStyles(assets / "Sprites" / "styles.json")) return 1;
    backend.setAssetsRoot(assets);
    engine.setBackend(&backend);

    // The Animators lookup below holds a reference to this store, so the store has to outlive the
    // registry's use of it.
    engine::ResourceStore store(assets);
    engine::ComponentRegistry registry;
    engine::SceneLoader loader(engine, registry, engine::SceneLoader::resolverFor(store));
    engine::registerAnimComponents(registry, [&store](const std::string& name) -> std::optional<json> {
        const auto text = store.loadText("Animators/" + name + ".json");
        if (!text) return std::nullopt;
        return json::parse(*text, nullptr, false);
    });
    // Pools are given the loader as well as the registry, so the loader is created before this
    // registration.
    engine::registerPoolComponents(registry, loader);
    engine::registerUiComponents(registry);
    registry.add("LocalizeTMText", [](engine::GameObject& go, const json& j) -> engine::Component& {
        auto& label = go.addComponent<Net::Orvane::Localization::LocalizeTMText>();
        label.Key = j.value("key", "");
        label.TMFontIndex = j.value("fontIndex", -1);
        return label;
    });
    // Set before any part of the menu is instantiated, so the labels find their English texts from
    // the start. The source is global to the process and is taken out again at the end.
    Net::Orvane::Localization::LocalizeLabel::SetSource(std::make_shared<EnglishTexts>());
    Trelix6::MenuScreenStandIns screens;
    // Still empty when the lookup below captures it by reference; the overlay loop fills it later,
    // and the lookup sees those entries because it doesn't hold a copy.
    std::map<std::string, engine::GameObject*> fields;
    Trelix6::UIMainMenuPanel::Context context;
    context.Screens = &screens;
    context.Instantiate = [&loader](const std::string& name, engine::GameObject& parent) {
        return loader.instantiate(name, &parent);
    };
    // An unknown field name gives null instead of adding an entry, which operator[] would do.
    context.Services.RegistryField = [&fields](std::string_view field) -> engine::GameObject* {
        auto it = fields.find(std::string(field));
        return it == fields.end() ? nullptr : it->second;
    };
    // Comes after the context is filled in and before the scene's nodes are instantiated, since
    // the menu panel is one of the registered components.
    Trelix6::MenuComponents::Register(registry, context);

    std::ifstream in(assets / "Scenes" / "Main.json");
    const json scene = json::parse(in);
    engine::GameObject& overlay = engine.createObject("OverlayCanvas");
    overlay.addComponent<engine::Canvas>().setSortingOrder(200);
    // The pools and their roots are made before the menu, so the field lookup can already answer
    // while the menu is built and opened. Each is stored under its bare name, without the
    // OverlayCanvas part of the path.
    for (const char* name : {"UserRewardRoot", "UserRewardPool", "GetRewardInfoItemRoot", "GetRewardInfoItemPool",
                             "UICommonNotificationRoot", "UICommonNotificationPool"})
        fields[name] = loader.instantiateNode(NodeAt(scene, std::string("OverlayCanvas/") + name), &overlay, name);
    engine::GameObject& canvas = engine.createObject("MainCanvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::GraphicRaycaster>();
    engine::GameObject* menuObject = loader.instantiateNode(NodeAt(scene, "MainCanvas/MainMenuPanel"), &canvas, "MainMenuPanel");
    // A panel that wasn't built and one that lacks its component both end up as null, and share
    // the error exit below.
    auto* menu = menuObject ? menuObject->getComponent<Trelix6::UIMainMenuPanel>() : nullptr;
    if (!menu) {
        std::fprintf(stderr, "menu_frame_time: the menu did not build: %s\n", loader.lastError().c_str());
        return 1;
    }
    // The menu is opened before the list is picked up and before the first timed frame, so the
    // cost of opening isn't in the samples.
    menu->Open();
    engine::RecyclingListView* list = menu->TheStageListScroller.get();

    std::vector<double> ms;
    float position = 0.0f, speed = 900.0f;  // pixels per second, like a brisk swipe
    for (int i = 0; i < frames + 30; ++i) {
        // The clock starts before the scroll, so any work that setScrollPosition does for rows
        // coming into view counts towards the frame.
        const auto t0 = std::chrono::steady_clock::now();
        // Without a list the menu is timed standing still, and the rows made are printed as 0.
        if (list) {
            // 900 / 70 moves the list by about 12.9 pixels a frame.
            position += speed / 70.0f;
            // Turns round at either end and clamps, so no frame asks for a position outside the
            // list. With a maximum of 1000, 990 goes to 1002.9, is cut to 1000, and the next frame
            // gives 987.1. A list too short to scroll, with a maximum of 0, stays at 0 while the
            // speed flips each frame.
            if (position > list->maxScrollPosition() || position < 0.0f) {
                speed = -speed;
                position = std::clamp(position, 0.0f, list->maxScrollPosition());
            }
            list->setScrollPosition(position);
        }
        engine.step(1.0f / 70.0f);
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (i >= 30) ms.push_back(took);  // after the text cache has warmed up
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    // Nearest rank, counted from 1 and then shifted to an index: 100 samples give rank 95, index
    // 94.
    const double p95 = ms[static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(ms.size()))) - 1];
    // The row count shows whether recycling works: it should stay near the number of visible rows
    // however far the list has moved.
    std::printf("menu: frames %zu  rows made %d  items %zu  triangles %zu\n", ms.size(),
                list ? list->createdRowCount() : 0, backend.renderer()->lastItems(), backend.renderer()->lastTriangles());
    std::printf("menu frame time median %.2f ms  p95 %.2f ms  (target p95 <= 14.3 ms)\n", median, p95);
    // Undoes the set-up while all objects still exist: the backend is detached before its
    // destructor runs, the global text source is dropped, and then the runtime is shut down.
    engine.setBackend(nullptr);
    Net::Orvane::Localization::LocalizeLabel::ResetForTests();
    runtime.Shutdown();
    return 0;
}
