/*
 * Gives a ball its own sprite child, hidden at creation, then copies the ball's skin, size and
 * renderer state onto it in lateUpdate. Both are held by weak references, so an update after
 * either has gone does nothing.
 */
#include "screens/play/board/BallView.h"

#include "engine/GameObject.h"
#include "screens/play/board/BoardSorting.h"
#include "screens/play/board/BoardViewSync.h"

namespace Trelix6 {

void BallView::onCreate() {
    auto& sprite = gameObject().createChild("Sprite").addComponent<engine::SpriteRenderer>();
    sprite.setStyleId("ball");
    sprite.setSortingOrder(BoardSorting::kBall);
    sprite.setEnabled(false);
    sprite_ = &sprite;
}

void BallView::lateUpdate() {
    ObjectBall* ball = ball_.get();
    engine::SpriteRenderer* sprite = sprite_.get();
    if (!ball || !sprite) return;
    const BallData& data = ball->TheBallData();
    // The table's sprite path names the sprite style of the ball skin.
    if (const std::string& path = data.SpritePath ? *data.SpritePath : style_; path != style_) {
        // style_ holds the last path applied, so the style is set only on a change. A null path
        // compares equal and keeps the current skin.
        style_ = path;
        sprite->setStyleId(style_.empty() ? "ball" : style_);
    }
    // Table sizes are divided by 100: a Size of 20 gives 0.2, which is also the fallback for zero
    // or less.
    const float diameter = data.Size > 0.0f ? data.Size / 100.0f : 0.2f;
    BoardViewSync::Apply(ball->TheRenderer, *sprite, {diameter, diameter});
}

}  // namespace Trelix6
