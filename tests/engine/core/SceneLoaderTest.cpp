#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/base/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;
using nlohmann::json;

namespace {

// Records its props and what it could see of the tree when it was created.
struct Probe : Behaviour {
    // A full copy of the component's JSON, so that tests can compare the fields left after
    // template and instance data are merged.
    json props;
    // Stays empty until onCreate has run with a "look" prop, so "missing" means the search ran and
    // failed, not that it never ran.
    std::string sawAtCreate;
    explicit Probe(json p) : props(std::move(p)) {}
    // Two props steer this: "look" records whether a path can be found, and "bind" demands an
    // object and so lets a test make creation itself fail.
    void onCreate() override {
        if (props.contains("look")) {
            // The climb to the topmost parent makes "look" paths relative to the root object, not
            // to the object holding the probe.
            GameObject* root = &gameObject();
            while (root->parent()) root = root->parent();
            std::string path = props["look"];
            GameObject* found = root->find(path);
            // The path may lie under a different root. A probe on Canvas/Shop looking for
            // "Registry/Pools" finds nothing below Canvas, so the engine-wide search has to
            // answer.
            if (!found) found = Engine::get().find(path);
            sawAtCreate = found ? "found" : "missing";
        }
        // Unlike "look", a missing "bind" object is an error: with "Missing" on Root, the load is
        // expected to fail with a message naming both.
        if (props.contains("bind")) gameObject().require(props["bind"].get<std::string>());
    }
};

// Stands in for the UI's rectangle component.
struct FakeRect : Component {
    json props;
    explicit FakeRect(json p) : props(std::move(p)) {}
};

// Gives each test its own engine, registry, file map and loader. The loader is declared last
// because members are built in order, and it is handed the engine and registry while its reader
// uses the file map.
class SceneLoaderTest : public ::testing::Test {
protected:
    Engine engine;
    ComponentRegistry registry;
    // Keys are full paths with folder and extension, while tests load by short name: "Main" is
    // read from "Scenes/Main.json" and template "Row" from "Templates/Row.json".
    std::map<std::string, std::string> files;
    // An absent path gives nullopt, not empty text, so that the loader can report "not found"
    // apart from malformed JSON.
    SceneLoader loader{engine, registry, [this](const std::string& path) -> std::optional<std::string> {
                           auto it = files.find(path);
                           if (it == files.end()) return std::nullopt;
                           return it->second;
                       }};

    void SetUp() override {
        // Probe calls Engine::get(), so this engine has to be the current one before a probe is
        // created.
        engine.makeCurrent();
        // A scene that is already active lets the additive test show that loading another one does
        // not take its place.
        engine.createScene("Title", 0);
        registry.add("Probe", [](GameObject& go, const json& p) -> Component& {
            // Throws before a component is added, which imitates a factory that rejects its data.
            // The loader is expected to put the file, object and component type in front of this
            // text.
            if (JsonFields::boolean(p, "explode", false)) throw std::runtime_error("bad probe data");
            return go.addComponent<Probe>(p);
        });
        // The "rect" block of an object reaches the component registered under this name; the
        // nested template test reads the merged block back through FakeRect.
        registry.add("RectTransform", [](GameObject& go, const json& p) -> Component& {
            return go.addComponent<FakeRect>(p);
        });
        registerAnimComponents(registry);
        // The pool components also need the loader, since a pool in a scene file names a template
        // that must be instantiated.
        registerPoolComponents(registry, loader);
    }
};

TEST_F(SceneLoaderTest, SceneTreeFieldsAndComponents) {
    // Keys starting with an underscore are accepted as notes, whereas other unknown keys such as
    // "childs" fail the load. Shop starts inactive so that the creation of its probe can be
    // watched separately.
    files["Scenes/Main.json"] = R"({"buildIndex": 1, "_note": "comments start with _", "roots": [
      {"name": "Canvas", "tag": "UI", "layer": 5, "children": [
        {"name": "Shop", "active": false, "transform": {"position": [1, 2], "rotation": 30, "scale": 2},
         "components": [{"type": "Probe", "look": "Registry/Pools"}]}]},
      {"name": "Registry", "children": [{"name": "Pools"}]}]})";
    Scene* scene = loader.loadSceneAdditive("Main");
    ASSERT_NE(scene, nullptr) << loader.lastError();
    EXPECT_EQ(scene->buildIndex(), 1);
    EXPECT_EQ(engine.activeScene()->name(), "Title") << "additive: the active scene stays";
    GameObject& canvas = *scene->find("Canvas");
    EXPECT_EQ(canvas.tag(), "UI");
    EXPECT_EQ(canvas.layer(), 5);
    GameObject& shop = canvas.require("Shop");
    EXPECT_FALSE(shop.activeSelf());
    // Short forms are filled in: a position of two numbers gets z = 0, and the single scale number
    // 2 becomes 2 on all three axes.
    EXPECT_EQ(shop.transform().localPosition(), Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(shop.transform().localRotation(), 30.0f);
    EXPECT_EQ(shop.transform().localScale(), Vector3(2, 2, 2));
    Probe* probe = shop.getComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->isCreated()) << "inactive objects are not created yet";
    // Activation triggers the delayed onCreate straight away; no engine step is needed before the
    // probe's result is read.
    shop.setActive(true);
    EXPECT_EQ(probe->sawAtCreate, "found");

    // First is listed before Second on purpose. If components were created while the objects were
    // being read, First's probe would record "missing".
    files["Scenes/Eager.json"] = R"({"roots": [
      {"name": "First", "components": [{"type": "Probe", "look": "Second/Leaf"}]},
      {"name": "Second", "children": [{"name": "Leaf"}]}]})";
    Scene* eager = loader.loadSceneAdditive("Eager");
    ASSERT_NE(eager, nullptr);
    EXPECT_EQ(eager->find("First")->getComponent<Probe>()->sawAtCreate, "found")
        << "components are created once the whole scene exists";
}

// The cases fail at different stages: parsing, checking keys and values, building components, and
// creation after the tree stands. Each must give a null scene, a message that locates the fault, a
// log entry and no leftover scene.
TEST_F(SceneLoaderTest, BadDataFailsTheWholeLoadNamingFileAndObject) {
    // The second text is only a part of the expected message, so some cases leave out the file
    // prefix and check just the object and the reason.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"roots": [{"name": "Root", "children": [{"name": "Child", "components": [{"type": "Nope"}]}]}]})",
         "Scenes/Bad.json: object \"Root/Child\": unknown component type \"Nope\""},
        {R"({"roots": [{"name": "Root", "components": [{"type": "Probe", "explode": true}]}]})",
         "Scenes/Bad.json: object \"Root\": component \"Probe\": bad probe data"},
        {R"({"roots": [{"name": "Root", "transform": {"position": [1]}}]})",
         "object \"Root\": \"position\" must be [x, y] or [x, y, z]"},
        {R"({"roots": [{"name": "Root", "childs": []}]})", "object \"Root\": unknown key \"childs\""},
        {R"({"roots": [{"name": "Root", "children": {}}]})", "\"children\" must be an array"},
        {R"({"roots": [{"name": "Root", "components": [{"type": "ParticleSystem", "lifetime": -1}]}]})",
         "object \"Root\": component \"ParticleSystem\": \"lifetime\" must be positive"},
        {R"({"roots": [{"name": "Root", "components": [{"type": "Animator", "controller": {"states": []}}]}]})",
         "component \"Animator\": layer \"Base Layer\": needs a non-empty \"states\" array"},
        {R"({"roots": [{"name": "Root", "components": [{"type": "Probe", "bind": "Missing"}]}]})",
         "missing object \"Missing\" under \"Root\""},
        {R"({"roots": [{"name": "Root", "children": [{"template": "Ghost"}]}]})",
         "Templates/Ghost.json: not found (named in Scenes/Bad.json)"},
        {R"({"roots": [ {"name": "Root",} ]})", "Scenes/Bad.json: malformed JSON"},
        {R"([1, 2])", "Scenes/Bad.json: a scene file must be a JSON object"},
    };
    // Every case overwrites the same file and loads the same scene name, so the findScene check
    // would also notice a scene left over from an earlier case.
    for (auto& [text, expected] : cases) {
        files["Scenes/Bad.json"] = text;
        // Made anew for each pass, so a message logged by an earlier case cannot satisfy this one.
        LogCapture logs;
        EXPECT_EQ(loader.loadSceneAdditive("Bad"), nullptr) << text;
        EXPECT_NE(loader.lastError().find(expected), std::string::npos) << loader.lastError();
        EXPECT_TRUE(logs.contains(expected)) << "the failure is logged";
        EXPECT_EQ(engine.findScene("Bad"), nullptr) << "nothing of a failed load is left";
    }
    EXPECT_EQ(loader.loadSceneAdditive("Absent"), nullptr);
    // Compared whole, because a scene requested directly has no "named in" suffix, unlike the
    // missing Ghost template above.
    EXPECT_EQ(loader.lastError(), "Scenes/Absent.json: not found");
}

// Starting an asynchronous load must change nothing at once; the result, good or bad, arrives with
// the next engine step.
TEST_F(SceneLoaderTest, AsyncLoadIsDoneAfterTheNextFrame) {
    files["Scenes/Main.json"] = R"({"buildIndex": 1, "roots": [{"name": "Manager"}]})";
    auto op = loader.loadSceneAdditiveAsync("Main");
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.findScene("Main"), nullptr);
    // Game time is stopped to show that loading goes on during a pause. It stays stopped for the
    // failing load below as well.
    engine.setTimeScale(0.0f);
    engine.step(0.016f);
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->succeeded());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(op->scene(), engine.findScene("Main"));
    EXPECT_NE(op->scene()->find("Manager"), nullptr);

    auto bad = loader.loadSceneAdditiveAsync("Absent");
    engine.step(0.016f);
    // A failed load still counts as done, so code that waits on isDone() does not hang and has to
    // ask succeeded() afterwards.
    EXPECT_TRUE(bad->isDone());
    EXPECT_FALSE(bad->succeeded());
    EXPECT_EQ(bad->error(), "Scenes/Absent.json: not found");
}

TEST_F(SceneLoaderTest, NestedTemplatesWithOverrides) {
    files["Templates/Icon.json"] = R"({"name": "Icon", "rect": {"size": [10, 10], "pivot": [0.5, 0.5]},
                                       "components": [{"type": "Probe", "kind": "icon"}]})";
    // The nested Icon is renamed and given its own rect, position, active flag and child. Row's
    // layer 5 and Icon's "pivot" and Probe are not overridden and must come through.
    files["Templates/Row.json"] = R"({"name": "Row", "layer": 5, "children": [
        {"template": "Icon", "name": "GoldIcon", "rect": {"size": [20, 20]}, "active": false,
         "transform": {"position": [3, 0]}, "children": [{"name": "Badge"}]}]})";
    GameObject& list = engine.createObject("List");
    GameObject* row = loader.instantiate("Row", &list);
    ASSERT_NE(row, nullptr) << loader.lastError();
    EXPECT_EQ(row->parent(), &list);
    EXPECT_EQ(row->layer(), 5);
    // The instance's name replaces the template's, so the object is found as "GoldIcon" and not as
    // "Icon".
    GameObject& icon = row->require("GoldIcon");
    EXPECT_FALSE(icon.activeSelf());
    EXPECT_EQ(icon.transform().localPosition().x, 3.0f);
    EXPECT_NE(icon.find("Badge"), nullptr) << "the instance adds its own children";
    FakeRect* rect = icon.getComponent<FakeRect>();
    ASSERT_NE(rect, nullptr);
    // Rect data merges field by field: size [10, 10] is replaced by [20, 20], while pivot, which
    // the instance does not mention, is kept.
    EXPECT_EQ(rect->props["size"], json::parse("[20, 20]")) << "instance rect fields win";
    EXPECT_EQ(rect->props["pivot"], json::parse("[0.5, 0.5]")) << "the template's other rect fields stay";
    EXPECT_EQ(icon.getComponent<Probe>()->props["kind"], "icon");

    // A template that contains itself would expand without end, so the loader has to stop at the
    // second "Loop". The "?" in the expected path stands where the nested object has no name yet.
    files["Templates/Loop.json"] = R"({"name": "Loop", "children": [{"template": "Loop"}]})";
    LogCapture logs;
    EXPECT_EQ(loader.instantiate("Loop", &list), nullptr);
    EXPECT_NE(loader.lastError().find("Templates/Loop.json: object \"List/Loop/?\": template cycle Loop -> Loop"),
              std::string::npos)
        << loader.lastError();
    engine.step(0.01f);
    // The one remaining child is the Row made earlier. The count is taken after a step, once the
    // frame has run over the failed copy.
    EXPECT_EQ(list.childCount(), 1) << "the failed copy is removed";
}

// Changes one of two copies in its animator, line, child name and lifetime, and checks that the
// other copy keeps the template's values.
TEST_F(SceneLoaderTest, InstancesOfOneTemplateAreIndependent) {
    // With rate 0, the burst at time 0 is the sole source of particles, so a fresh instance holds
    // exactly 2.
    files["Templates/Spark.json"] = R"({"name": "Spark", "components": [
        {"type": "Animator", "controller": {"states": [{"name": "Idle"}, {"name": "Pop", "length": 0.5}],
                                             "transitions": [{"trigger": "Pop", "to": "Pop"}]}},
        {"type": "ParticleSystem", "loop": false, "duration": 1, "rate": 0, "bursts": [{"time": 0, "count": 2}]},
        {"type": "LineRenderer", "positions": [[0, 0], [1, 0]], "width": 0.2}],
      "children": [{"name": "Glow"}]})";
    GameObject* a = loader.instantiate("Spark", nullptr, {1, 1, 0}, 0.0f);
    GameObject* b = loader.instantiate("Spark");
    ASSERT_TRUE(a && b) << loader.lastError();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform().position(), Vector3(1, 1, 0));
    // No step has run yet, so the burst was emitted during instantiate itself, which is why the
    // position must be set before the object goes live.
    EXPECT_EQ(a->getComponent<ParticleSystem>()->particles().size(), 2u) << "placed before it was shown";
    a->getComponent<Animator>()->setTrigger("Pop");
    a->getComponent<LineRenderer>()->setPositionCount(5);
    a->require("Glow").setName("Dim");
    // One step lets the trigger take effect. At 0.1 s the 0.5 s long Pop state is still running,
    // so its name can be checked reliably.
    engine.step(0.1f);
    EXPECT_TRUE(a->getComponent<Animator>()->currentStateInfo().isName("Pop"));
    EXPECT_TRUE(b->getComponent<Animator>()->currentStateInfo().isName("Idle"));
    // Pointer equality is wanted here: the state belongs to each animator, but the controller
    // description is one object for both.
    EXPECT_EQ(a->getComponent<Animator>()->controller(), b->getComponent<Animator>()->controller())
        << "the read-only controller data is shared";
    EXPECT_EQ(b->getComponent<LineRenderer>()->positionCount(), 2);
    EXPECT_NE(b->find("Glow"), nullptr);
    // Destroying one copy and letting a frame pass must not take shared data or components away
    // from the other.
    engine.destroy(*a);
    engine.step(0.1f);
    EXPECT_NE(b->getComponent<ParticleSystem>(), nullptr);
}

TEST_F(SceneLoaderTest, PoolsInSceneFilesCopyTheirTemplate) {
    files["Templates/Ball.json"] = R"({"name": "Ball", "components": [{"type": "Probe"}]})";
    files["Scenes/Main.json"] = R"({"roots": [{"name": "Pools", "children": [
        {"name": "ObjectBallPool", "components": [{"type": "ObjectPool", "template": "Ball", "preload": 3}]}]}]})";
    Scene* scene = loader.loadSceneAdditive("Main");
    ASSERT_NE(scene, nullptr) << loader.lastError();
    // The pool is ready as soon as the scene is loaded, with its 3 preloaded objects already
    // counted and no frame in between.
    ObjectPool* pool = scene->find("Pools/ObjectBallPool")->getComponent<ObjectPool>();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->totalCount(), 3);
    GameObject* ball = pool->spawn({0, -4, 0});
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->name(), "Ball");
    EXPECT_NE(ball->getComponent<Probe>(), nullptr);
    // The total covers spawned and waiting objects alike. Taking one of three preloaded balls
    // leaves it at 3; a larger number would mean that spawn had built a new one.
    EXPECT_EQ(pool->totalCount(), 3);
}

// A controller given as a string is looked up by name through a callback, where the other tests
// write the controller as an inline object.
TEST_F(SceneLoaderTest, NamedAnimatorControllersAreReadOnceAndShared) {
    // A separate registry is used because the fixture's one already has the animation components
    // registered without a lookup callback.
    ComponentRegistry own;
    int reads = 0;
    registerAnimComponents(own, [&](const std::string& name) -> std::optional<json> {
        // Counted before the name is checked, so every call shows up, including those for unknown
        // names. That is why the count is checked before "Nope" is tried.
        ++reads;
        if (name != "Panel") return std::nullopt;
        return json::parse(R"({"states": [{"name": "Closed"}]})");
    });
    SceneLoader ownLoader(engine, own, [this](const std::string& path) -> std::optional<std::string> {
        auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    files["Templates/Popup.json"] = R"({"name": "Popup", "components": [{"type": "Animator", "controller": "Panel"}]})";
    GameObject* a = ownLoader.instantiate("Popup");
    GameObject* b = ownLoader.instantiate("Popup");
    ASSERT_TRUE(a && b) << ownLoader.lastError();
    // Two instances with a single read show that the first result is kept and reused.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(a->getComponent<Animator>()->controller(), b->getComponent<Animator>()->controller());
    files["Templates/Broken.json"] = R"({"name": "Broken", "components": [{"type": "Animator", "controller": "Nope"}]})";
    LogCapture logs;
    // The nullopt from the callback must become a load error that names the controller, not an
    // animator without states.
    EXPECT_EQ(ownLoader.instantiate("Broken"), nullptr);
    EXPECT_NE(ownLoader.lastError().find("controller \"Nope\" not found"), std::string::npos) << ownLoader.lastError();
}

}  // namespace
