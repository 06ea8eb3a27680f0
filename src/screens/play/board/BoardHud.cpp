#include "screens/play/board/BoardHud.h"

#include <climits>
#include <cmath>

#include "data/manager/DataManager.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "framework/localization/LocalizeTMTextMesh.h"
#include "play/controller/GameManager.h"
#include "screens/play/board/BoardSorting.h"
#include "screens/play/board/BrickView.h"

namespace Trelix6 {

namespace {

using Align = engine::WorldText::Align;
using Net::Orvane::Localization::LocalizeTMTextMesh;

constexpr engine::Color kButtonColor{1.0f, 0.72f, 0.19f, 1.0f};
constexpr engine::Vector2 kButtonSize{2.2f, 0.7f};
constexpr float kButtonY = -1.2f;

bool inside(engine::Vector3 p, engine::Vector3 centre, engine::Vector2 size) {
    return std::fabs(p.x - centre.x) <= size.x * 0.5f && std::fabs(p.y - centre.y) <= size.y * 0.5f;
}

// The Normal stages of the table; unknown or none counts as no limit.
std::int32_t normalStageCount() {
    if (!DataManager::HasInstance()) return INT32_MAX;
    const auto& table = DataManager::Instance().RawStageDataCollection();
    if (!table || !table->DataArray || table->DataArray->empty()) return INT32_MAX;
    return static_cast<std::int32_t>(table->DataArray->size());
}

}  // namespace

engine::WorldText& BoardHud::text(engine::GameObject& parent, const char* name, engine::Vector2 at, float size,
                                  Align align, int order, bool localised) {
    engine::GameObject& go = parent.createChild(name);
    go.transform().setLocalPosition({at.x, at.y, 0.0f});
    auto& t = go.addComponent<engine::WorldText>();
    t.setFontId(BrickView::kFont);
    t.setMaterialId(BrickView::kLabelMaterial);
    t.setFontSize(size);
    t.setAlignment(align);
    t.setSortingOrder(order);
    if (localised) go.addComponent<LocalizeTMTextMesh>();
    return t;
}

void BoardHud::Build(engine::GameObject& root, engine::GameObject& launcher, const Layout& layout) {
    layout_ = layout;
    const float w = layout.HalfWidth;
    engine::GameObject& hud = root.createChild("Hud");
    title_ = &text(hud, "StageTitle", {0.0f, layout.TitleY}, 0.5f, Align::Center, BoardSorting::kHud, true);
    scoreLabel_ = &text(hud, "ScoreLabel", {-w, layout.ScoreY}, 0.34f, Align::Left, BoardSorting::kHud, true);
    setKey(scoreLabel_, "PLAY_01", 0, false);
    scoreValue_ = &text(hud, "Score", {-w + 1.35f, layout.ScoreY}, 0.34f, Align::Left, BoardSorting::kHud, false);
    turn_ = &text(hud, "Turn", {w, layout.ScoreY}, 0.34f, Align::Right, BoardSorting::kHud, true);
    speedUp_ = &text(hud, "SpeedUp", {0.0f, 0.0f}, 0.5f, Align::Center, BoardSorting::kHud, true);
    setKey(speedUp_, "PLAY_05", 0, false);
    speedUp_.get()->gameObject().setActive(false);

    auto& warning = hud.createChild("Warning").addComponent<engine::SpriteRenderer>();
    warning.transform().setLocalPosition({layout.WarningCentre.x, layout.WarningCentre.y, 0.0f});
    warning.setStyleId("rect");
    warning.setSize(layout.WarningSize);
    warning.setColor({0.95f, 0.2f, 0.2f, 0.22f});
    warning.setSortingOrder(BoardSorting::kWarning);
    warning.gameObject().setActive(false);
    warning_ = &warning;

    launcherSprite_ = &launcher.addComponent<engine::SpriteRenderer>();
    launcherSprite_.get()->setStyleId("ball");
    launcherSprite_.get()->setSize({0.2f, 0.2f});
    launcherSprite_.get()->setSortingOrder(BoardSorting::kLauncher);
    ballCount_ = &text(launcher, "BallCount", {0.2f, -0.02f}, 0.28f, Align::Left, BoardSorting::kLauncher, false);

    engine::GameObject& result = hud.createChild("Result");
    resultRoot_ = &result;
    auto& dim = result.createChild("Dim").addComponent<engine::SpriteRenderer>();
    dim.setStyleId("dim");
    dim.setSize({20.0f, 30.0f});
    dim.setSortingOrder(BoardSorting::kResultBack);
    resultTitle_ = &text(result, "Title", {0.0f, layout.ResultY + 1.6f}, 0.7f, Align::Center, BoardSorting::kResult, true);
    for (int i = 0; i < 3; ++i) {
        auto& star = result.createChild("Star" + std::to_string(i)).addComponent<engine::SpriteRenderer>();
        star.transform().setLocalPosition({(static_cast<float>(i) - 1.0f) * 0.8f, layout.ResultY + 0.75f, 0.0f});
        star.setStyleId("star");
        star.setSize({0.5f, 0.5f});
        star.setSortingOrder(BoardSorting::kResult);
        stars_[static_cast<std::size_t>(i)] = &star;
    }
    resultScoreLabel_ = &text(result, "ScoreLabel", {0.0f, layout.ResultY}, 0.36f, Align::Center, BoardSorting::kResult, true);
    setKey(resultScoreLabel_, "RESULT_06", 0, false);
    resultScore_ = &text(result, "Score", {0.0f, layout.ResultY - 0.55f}, 0.6f, Align::Center, BoardSorting::kResult, false);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        engine::GameObject& b = result.createChild(i == 0 ? "Button0" : "Button1");
        auto& back = b.addComponent<engine::SpriteRenderer>();
        back.setStyleId("brick");
        back.setSize(kButtonSize);
        back.setColor(kButtonColor);
        back.setSortingOrder(BoardSorting::kResult);
        buttons_[i].Root = &b;
        buttons_[i].Label = &text(b, "Label", {0.0f, 0.0f}, 0.36f, Align::Center, BoardSorting::kResult + 1, true);
    }
    result.setActive(false);
}

void BoardHud::setKey(engine::WeakRef<engine::WorldText>& t, const std::string& key, std::int64_t arg, bool withArg) {
    engine::WorldText* w = t.get();
    if (!w) return;
    auto* label = w->gameObject().getComponent<LocalizeTMTextMesh>();
    if (!label) return;
    if (withArg)
        label->ForceKeyChangeWithFormat(key, {arg});
    else
        label->ForceKeyChange(key);
}

void BoardHud::setTitle() {
    if (!manager_) return;
    const TXWorld& world = manager_->TheWorld();
    switch (world.LastGameModeType()) {
        case GameModeType::Normal: setKey(title_, "PLAY_10", manager_->StageIndex() + 1, true); break;
        case GameModeType::Infinity: setKey(title_, "PLAY_16", 0, false); break;
        case GameModeType::Rescue: setKey(title_, "ETC_23", world.TheStageRescueData().LevelInt, true); break;
    }
}

void BoardHud::OpenGameMainPanel() {
    result_ = Result::None;
    if (engine::GameObject* r = resultRoot_.get()) r->setActive(false);
    setTitle();
    setKey(turn_, "PLAY_13", 1, true);
    UpdateScore();
}

void BoardHud::OnAllBallReady(std::int32_t turnCount) {
    setKey(turn_, "PLAY_13", turnCount + 1, true);
    if (manager_)
        engine::Log::info("BoardHud: turn " + std::to_string(turnCount + 1) + ", score " +
                          std::to_string(manager_->TheWorld().Score()));
}

void BoardHud::UpdateScore() {
    if (!manager_) return;
    if (engine::WorldText* t = scoreValue_.get()) t->setText(std::to_string(manager_->TheWorld().Score()));
}

void BoardHud::SetBallCountText(const std::string& value) {
    if (engine::WorldText* t = ballCount_.get()) t->setText(value);
}

void BoardHud::ShowSelectedBallSprite(const std::string& spritePath) {
    engine::SpriteRenderer* s = launcherSprite_.get();
    if (!s) return;
    s->setStyleId(spritePath.empty() ? "ball" : spritePath);
    const float size = manager_ && manager_->SelectedBallData().Size > 0.0f ? manager_->SelectedBallData().Size : 20.0f;
    s->setSize({size / 100.0f, size / 100.0f});
}

void BoardHud::SetWarningOverlay(bool shown) {
    if (engine::SpriteRenderer* w = warning_.get()) w->gameObject().setActive(shown);
}

void BoardHud::DoGameSpeedAutoUp(bool stop) {
    engine::WorldText* t = speedUp_.get();
    if (!t) return;
    t->gameObject().setActive(!stop);
    if (stop) return;
    engine::Engine::get().delayCall(1.2f, [ref = speedUp_] {
        if (engine::WorldText* w = ref.get()) w->gameObject().setActive(false);
    }, t->life());
}

void BoardHud::OpenLastChance() {
    engine::Log::info("BoardHud: no last-chance offer on this board; declined");
    GameManager* manager = manager_;
    if (!manager) return;
    // The answer comes back in the next frame, as from a pop-up.
    engine::Engine::get().delayCall(0.0f, [ref = engine::WeakRef<GameManager>(manager)] {
        if (GameManager* gm = ref.get()) gm->OnLastChance(false);
    }, manager->life());
}

void BoardHud::OpenResultSuccess(std::int32_t clearRank, std::int32_t) { showResult(Result::NormalClear, clearRank); }

void BoardHud::showResult(Result result, std::int32_t stars) {
    result_ = result;
    resultShownAt_ = engine::Time::unscaledTime();
    engine::GameObject* root = resultRoot_.get();
    if (!root) return;
    root->setActive(true);
    static constexpr const char* kTitles[] = {"", "RESULT_01", "RESULT_02", "RESULT_07", "RESCUE_03", "RESCUE_04"};
    setKey(resultTitle_, kTitles[static_cast<int>(result)], 0, false);
    if (engine::WorldText* t = resultScore_.get(); t && manager_) t->setText(std::to_string(manager_->TheWorld().Score()));
    for (std::size_t i = 0; i < stars_.size(); ++i)
        if (engine::SpriteRenderer* s = stars_[i].get()) {
            s->gameObject().setActive(result == Result::NormalClear);
            s->setColor({1.0f, 1.0f, 1.0f, static_cast<std::int32_t>(i) < stars ? 1.0f : 0.22f});
        }
    switch (result) {
        case Result::NormalClear: layoutButtons({Action::Retry, Action::Next}); break;
        case Result::RescueClear: layoutButtons({Action::Next}); break;
        default: layoutButtons({Action::Retry}); break;
    }
    engine::Log::info("BoardHud: result " + std::to_string(static_cast<int>(result)) + ", score " +
                      (manager_ ? std::to_string(manager_->TheWorld().Score()) : std::string("?")));
}

int BoardHud::LitStars() const {
    int lit = 0;
    for (const auto& s : stars_)
        if (const engine::SpriteRenderer* r = s.get(); r && r->isVisible() && r->color().a > 0.5f) ++lit;
    return lit;
}

void BoardHud::layoutButtons(const std::vector<Action>& actions) {
    const float spread = actions.size() > 1 ? 1.3f : 0.0f;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        Button& b = buttons_[i];
        engine::GameObject* go = b.Root.get();
        if (!go) continue;
        const bool used = i < actions.size();
        go->setActive(used);
        b.TheAction = used ? actions[i] : Action::None;
        if (!used) continue;
        go->transform().setLocalPosition({(i == 0 ? -spread : spread), layout_.ResultY + kButtonY, 0.0f});
        setKey(b.Label, b.TheAction == Action::Next ? "COMMON_16" : "COMMON_17", 0, false);
    }
}

BoardHud::Action BoardHud::ActionAt(engine::Vector3 world) const {
    if (result_ == Result::None) return Action::None;
    const Button* only = nullptr;
    int count = 0;
    for (const Button& b : buttons_) {
        const engine::GameObject* go = b.Root.get();
        if (!go || !go->activeInHierarchy()) continue;
        ++count;
        only = &b;
        if (inside(world, go->transform().position(), kButtonSize)) return b.TheAction;
    }
    // With one answer a tap anywhere gives it.
    return count == 1 ? only->TheAction : Action::None;
}

bool BoardHud::OnBoardTap(engine::Vector3 world) {
    if (result_ == Result::None) return false;
    if (engine::Time::unscaledTime() - resultShownAt_ < kResultTapDelay) return false;
    const Action action = ActionAt(world);
    if (action == Action::None) return false;
    answer(action);
    return true;
}

void BoardHud::answer(Action action) {
    const Result result = result_;
    const std::int32_t stage = manager_ ? manager_->StageIndex() : 0;
    // Leaving or restarting a stage stops the world first, so its bricks go with it.
    if (manager_) manager_->TheWorld().TerminateWorld();
    auto call = [](const std::function<void()>& hook, const char* what) {
        if (hook)
            hook();
        else
            engine::Log::info(std::string("BoardHud: ") + what + " is not wired");
    };
    switch (result) {
        case Result::NormalClear:
        case Result::NormalFailed: {
            // After the last stage the first one follows.
            const std::int32_t next = action == Action::Next ? (stage + 1) % normalStageCount() : stage;
            if (flow_.PlayNormalStage)
                flow_.PlayNormalStage(next);
            else
                engine::Log::info("BoardHud: the next stage is not wired");
            break;
        }
        case Result::InfinityEnd: call(flow_.PlayInfinity, "Infinity"); break;
        case Result::RescueClear:
        case Result::RescueFailed: call(flow_.PlayRescue, "the rescue ladder"); break;
        case Result::None: break;
    }
}

void BoardHud::ReturnToMainMenu(std::string_view reason) {
    engine::Log::info("BoardHud: back to the main menu: " + std::string(reason));
    result_ = Result::None;
    if (engine::GameObject* r = resultRoot_.get()) r->setActive(false);
    if (flow_.GoToMainMenu) flow_.GoToMainMenu();
}

}  // namespace Trelix6
