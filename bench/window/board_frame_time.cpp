// Frame time of the game's board in the desktop window: the board's own templates (bricks
// with their views, hit-point labels and health colours, balls with their views) on a full
// 11 x 13 board with 500 balls in flight, the board's drawing and, given the assets, the
// game's heads-up panel over it as it shows during a volley.
// Prints the median and 95th percentile of the whole frame (update, view sync, drawing
// and present) in milliseconds.
//   board_frame_time [frames] [styles.json] [assets]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/manager/DataManager.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/Camera.h"
#include "play/ball/ObjectBall.h"
#include "play/board/BoardBuilder.h"
#include "play/brick/ObjectBrick.h"
#include "screens/play/board/BoardHud.h"
#include "screens/play/board/BoardPrefabs.h"
#include "framework/helpers/ScreenFields.h"
#include "screens/play/hud/UIGameMainPanel.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiComponents.h"
#include "framework/localization/LocalizeTMText.h"

using namespace engine;

namespace {

// Bounces inside the board like a ball in flight.
class Mover : public Behaviour {
public:
    // The velocity is in world units per second; update() scales it by the frame time.
    explicit Mover(Vector2 v) : v_(v) {}
    void update() override {
        Vector3 p = transform().localPosition();
        const float dt = Time::deltaTime();
        p.x += v_.x * dt;
        p.y += v_.y * dt;
        // The test comes after the move, so a ball may overshoot by one step before it turns. At 6
        // units per second and 1/70 s a step is about 0.086: from x = 3.35 it reaches 3.436,
        // flips, and the next equal step brings it back inside. A start position outside the
        // limits by more than a step would flip on every frame.
        if (std::fabs(p.x) > 3.4f) v_.x = -v_.x;
        if (p.y < -4.5f || p.y > 3.7f) v_.y = -v_.y;
        transform().setLocalPosition(p);
    }

private:
    Vector2 v_;
};

Trelix6::BlockData plainBrick() {
    Trelix6::BlockData b;
    b.ID = "BLK001";
    b.IsColorize = true;
    b.BigTypeInt = 11;
    return b;
}

// The builder's launcher, brick and ball parents are dereferenced without a check, so they are
// fetched only after BuildEnvironment has run on the root.
void buildBoard(Engine& engine, Trelix6::BoardPrefabs& prefabs, Trelix6::BoardHud& hud) {
    GameObject& cam = engine.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<Camera>().setBackgroundColor({0.12f, 0.14f, 0.15f, 1});
    GameObject& root = engine.createObject("GameEnvironment");
    Trelix6::BoardBuilder builder(prefabs);
    builder.BuildEnvironment(root);
    hud.Build(root, *builder.Launcher(), Trelix6::BoardHud::Layout{});
    hud.SetBallCountText("x500");

    GameObject& bricks = *builder.Bricks();
    const Trelix6::BlockData block = plainBrick();
    for (int col = 0; col < 11; ++col)
        for (int row = 0; row < 13; ++row) {
            Trelix6::ObjectBrick* brick = prefabs.CreateBrick(block, bricks);
            // A pitch of 0.64 puts the first brick at (-3.2, -4.16) and the last, column 10 of row
            // 12, at (3.2, 3.52), inside the limits where Mover turns the balls.
            brick->transform().setPosition({-3.2f + 0.64f * col, -4.16f + 0.64f * row, 0});
            // Hit points stay within 1 to 97. The brick number runs from 0 to 142, so it wraps
            // once: column 7, row 6 is number 97 and gets 1 again. The many different values give
            // the labels many different texts and the bricks many colours.
            const int hp = 1 + (col * 13 + row) % 97;
            brick->HPText.Text = std::to_string(hp);
            // The colour is written into the brick's first renderer, so the template must supply
            // at least one.
            Trelix6::DataManager::GetNormalizedColor(hp, 97, brick->TheRenderers[0].TheColor);
        }
    GameObject& balls = *builder.Balls();
    for (int i = 0; i < 500; ++i) {
        Trelix6::ObjectBall* ball = prefabs.CreateBall(balls);
        // Steps of about the golden angle, in radians, spread the balls around the centre without
        // a random generator, so every run starts alike. The factors i % 7 and i % 11 vary the
        // distance: x stays within 2.57 and y within 3.19, both inside Mover's limits.
        const float a = static_cast<float>(i) * 2.39996f;
        ball->transform().setPosition({std::cos(a) * 3.0f * (i % 7) / 7.0f, std::sin(a) * 3.5f * (i % 11) / 11.0f, 0});
        ball->TheRenderer.Enabled = true;
        // Sine and cosine of the same angle make every ball's speed exactly 6, whatever its
        // direction.
        ball->gameObject().addComponent<Mover>(Vector2{std::cos(a * 3.0f) * 6.0f, std::sin(a * 3.0f) * 6.0f});
    }
}

// A file that can't be opened gives nullopt, while an empty one gives an empty string.
std::optional<std::string> readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The heads-up panel from its template on a canvas over the board, its volley row shown.
bool buildHud(Engine& engine, ComponentRegistry& registry, std::unique_ptr<SceneLoader>& loader,
              const std::filesystem::path& assets) {
    // The registrations have to precede instantiate() below, which builds the panel's components
    // through the registry. The loader goes back to the caller through the reference, so it lives
    // on after this function while the frames run.
    registerUiComponents(registry);
    // Captures the folder by value, because copies of this lambda end up in callbacks that are
    // kept in the registry after this function returns.
    const auto jsonAt = [assets](const std::string& path) -> std::optional<nlohmann::json> {
        auto text = readText(assets / path);
        if (!text) return std::nullopt;
        // Parsing with exceptions off yields a discarded value for malformed text, which the next
        // line turns into nullopt, the same result as for a missing file.
        nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        return j.is_discarded() ? std::nullopt : std::optional<nlohmann::json>(j);
    };
    registerAnimComponents(
        registry, [jsonAt](const std::string& n) { return jsonAt("Animators/" + n + ".json"); },
        [jsonAt](const std::string& n) { return jsonAt("Skeletons/" + n + ".json"); });
    registry.add("LocalizeTMText", [](GameObject& go, const nlohmann::json& j) -> Component& {
        auto& label = go.addComponent<Net::Orvane::Localization::LocalizeTMText>();
        label.Key = j.value("key", std::string());
        return label;
    });
    // The factory's capture shares ownership, so the ports live as long as the registry's entry,
    // and every panel it makes gets the same ones.
    auto ports = std::make_shared<Trelix6::PlayScreenPorts>();
    registry.add(Trelix6::UIGameMainPanel::kTypeName, [ports](GameObject& go, const nlohmann::json&) -> Component& {
        return go.addComponent<Trelix6::UIGameMainPanel>(ports);
    });
    loader = std::make_unique<SceneLoader>(engine, registry, [assets](const std::string& path) { return readText(assets / path); });
    GameObject& canvas = engine.createObject("GameCanvas");
    canvas.addComponent<Canvas>().setSortingOrder(3);
    canvas.addComponent<GraphicRaycaster>();
    GameObject* hud = loader->instantiate("UIGameMainPanel", &canvas);
    if (!hud) {
        std::fprintf(stderr, "no heads-up panel: %s\n", loader->lastError().c_str());
        return false;
    }
    hud->setActive(true);
    // Puts the animators into the state of a volley. A name that isn't found, or an object without
    // an Animator, is passed over and the panel still counts as built.
    for (auto [name, trigger] : {std::pair{"UIShootingGroupAnim", "HideForce"}, std::pair{"UIGatherGroupAnim", "ShowForce"},
                                 std::pair{"StageTextByModeAnims[0]", "ShowForce"}})
        if (GameObject* go = Trelix6::ScreenFields::Find(*hud, name))
            if (auto* a = go->getComponent<Animator>()) a->setTrigger(trigger);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Text that isn't a number makes atoi return 0, which is raised to 10, so the statistics below
    // always have samples.
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 700;
    Engine engine;
    engine.makeCurrent();
    engine.createScene("Main", 1);
    SdlBackend backend(SdlBackend::Options{"Trelix board frame time", 450, 800, false, false});
    if (!backend.open(engine)) return 1;
    if (argc > 2 && !backend.loadStyles(argv[2])) return 1;
    if (argc > 3) backend.setAssetsRoot(argv[3]);
    engine.setBackend(&backend);
    Trelix6::BoardPrefabs prefabs;
    Trelix6::BoardHud hud;
    buildBoard(engine, prefabs, hud);
    // Declared before the loader, which is built on it, and so destroyed after it.
    ComponentRegistry registry;
    std::unique_ptr<SceneLoader> loader;
    // The panel is built only when an assets folder is given. If building it then fails, the run
    // ends with 1 rather than report a bare board's time as the panel's.
    const bool withHud = argc > 3 && buildHud(engine, registry, loader, argv[3]);
    if (argc > 3 && !withHud) return 1;

    std::vector<double> ms;
    // Runs 30 frames more than asked for, so that the warm-up frames don't reduce the sample
    // count.
    for (int i = 0; i < frames + 30; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.step(1.0f / 70.0f);
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (i >= 30) ms.push_back(took);  // after the text cache has warmed up
    }
    std::sort(ms.begin(), ms.end());
    // For an even count this is the upper of the two middle values: index 350 of 700.
    const double median = ms[ms.size() / 2];
    // Nearest-rank percentile: 0.95 x 700 = 665, so index 664. With the minimum of 10 samples, 9.5
    // rounds up to 10 and the slowest frame is taken.
    const double p95 = ms[static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(ms.size()))) - 1];
    std::printf("%s: frames %zu  items %zu  triangles %zu  geometry calls %zu\n",
                withHud ? "heads-up panel over the board" : "board", ms.size(),
                backend.renderer()->lastItems(), backend.renderer()->lastTriangles(),
                backend.renderer()->lastGeometryCalls());
    // The target is one frame at 70 per second: 1000 / 70 is about 14.3 ms.
    std::printf("board frame time median %.2f ms  p95 %.2f ms  (target p95 <= 14.3 ms)\n", median, p95);
    // Locals are destroyed in reverse order, so the backend goes before the engine; detaching it
    // first leaves the engine no pointer to a dead object.
    engine.setBackend(nullptr);
    return 0;
}
