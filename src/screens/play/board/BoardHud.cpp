/*
 * Builds the bottom-row warning, the launcher's ball and the ball count, then updates them as play
 * reports events. Build has to run first, since the later calls reach the renderers through weak
 * references and do nothing while these are empty. The count's side is chosen again whenever its
 * text changes or the first ball returns, and placeCount applies the choice. The bound manager
 * supplies the score, the return point and the selected ball's size.
 */
#include "screens/play/board/BoardHud.h"

#include "engine/base/Log.h"
#include "play/controller/GameManager.h"
#include "screens/play/board/BoardSorting.h"
#include "screens/play/board/BrickView.h"

namespace Trelix6 {

void BoardHud::Build(engine::GameObject& root, engine::GameObject& launcher, const Layout& layout) {
    // The layout is kept because the side test measures from BricksStartX long after Build has
    // returned.
    layout_ = layout;
    auto& warning = root.createChild("Warning").addComponent<engine::SpriteRenderer>();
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

    engine::GameObject& count = launcher.createChild("BallCount");
    auto& text = count.addComponent<engine::WorldText>();
    text.setFontId(BrickView::kFont);
    text.setMaterialId(BrickView::kLabelMaterial);
    text.setFontSize(0.28f);
    text.setSortingOrder(BoardSorting::kLauncher);
    ballCount_ = &text;
    placeCount(false);
}

void BoardHud::placeCount(bool onLeft) {
    countOnLeft_ = onLeft;
    engine::WorldText* t = ballCount_.get();
    if (!t) return;
    // Alignment and offset change together, so that a longer count grows away from the ball
    // instead of over it.
    t->setAlignment(onLeft ? engine::WorldText::Align::Right : engine::WorldText::Align::Left);
    t->transform().setLocalPosition({onLeft ? -kLabelGap : kLabelGap, -0.02f, 0.0f});
}

void BoardHud::OpenGameMainPanel() { placeCount(false); }

void BoardHud::OnAllBallReady(std::int32_t turnCount) {
    if (!manager_) return;
    // The count passed in starts one below the logged turn: 0 is logged as turn 1.
    engine::Log::info("BoardHud: turn " + std::to_string(turnCount + 1) + ", score " +
                      std::to_string(manager_->TheWorld().Score()));
}

void BoardHud::SetBallCountText(const std::string& value) {
    engine::WorldText* t = ballCount_.get();
    if (!t) return;
    t->setText(value);
    // A launcher near the right wall would push the count off the screen.
    const engine::GameObject* launcher = t->gameObject().parent();
    const float x = launcher ? launcher->transform().position().x : 0.0f;
    // With the default BricksStartX of -3.2 the count flips to the left once the launcher's x
    // reaches 2.688, because 2.688 + 3.2 = 5.888.
    placeCount(x - layout_.BricksStartX >= kLabelFlipOffset);
}

void BoardHud::OnReturnBallFirstTouch() {
    if (!manager_) return;
    // The side follows the manager's return point here, not the launcher's transform as in
    // SetBallCountText.
    placeCount(manager_->BallReturnPoint().x - layout_.BricksStartX >= kLabelFlipOffset);
}

void BoardHud::ShowSelectedBallSprite(const std::string& spritePath) {
    engine::SpriteRenderer* s = launcherSprite_.get();
    if (!s) return;
    s->setStyleId(spritePath.empty() ? "ball" : spritePath);
    // Without a manager or a positive table size, 20 is used; divided by 100 it gives the same 0.2
    // that Build sets.
    const float size = manager_ && manager_->SelectedBallData().Size > 0.0f ? manager_->SelectedBallData().Size : 20.0f;
    s->setSize({size / 100.0f, size / 100.0f});
}

void BoardHud::SetWarningOverlay(bool shown) {
    if (engine::SpriteRenderer* w = warning_.get()) w->gameObject().setActive(shown);
}

}  // namespace Trelix6
